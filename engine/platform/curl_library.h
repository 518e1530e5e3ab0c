#pragma once
// libcurl, loaded the first time a request is made rather than with the program: the library
// and what it brings along (two TLS libraries, Kerberos, LDAP) take several megabytes of every
// start, and most starts make no request.
#include <curl/curl.h>

namespace velkoro::platform {

// The functions of libcurl the HTTP client calls, under their own names less "curl_".
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
};

// The library, loaded and initialised (curl_global_init) by the first call, from any thread;
// null when it cannot be loaded or lacks one of the functions, and then for the whole run.
const CurlLibrary* curlLibrary();

}  // namespace velkoro::platform
