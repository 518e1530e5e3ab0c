/*
 * Parses JSON text into a value while enforcing limits on size, nesting and number of values.
 * parse checks the byte count first, then lets nlohmann's parser send its events to
 * BoundedBuilder, which counts each value before passing it to the document builder. A handler
 * that returns false stops the parse, so a passed limit and a syntax error both end as nullopt.
 */
#include "engine/platform/json.h"

namespace velkoro::platform {

namespace {

// nlohmann's own document builder, behind a gate that counts depth and values as they arrive
// and stops the parse the moment a limit is passed, before anything more is built.
class BoundedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  BoundedBuilder(Json& result, const JsonLimits& limits)
      : dom_(result, /*allow_exceptions=*/false), limits_(limits) {}

  bool null() { return value() && dom_.null(); }
  bool boolean(bool v) { return value() && dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return value() && dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) {
    return value() && dom_.number_float(v, s);
  }
  bool string(string_t& v) { return value() && dom_.string(v); }
  bool binary(binary_t& v) { return value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return open() && dom_.start_object(n); }
  bool key(string_t& k) { return dom_.key(k); }
  bool end_object() {
    // Runs only after a matching start was accepted, so the depth cannot fall below zero.
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return open() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) {
    return dom_.parse_error(position, token, ex);
  }
  bool is_errored() const { return dom_.is_errored(); }

 private:
  // Arrays and objects count as values too, keys do not: [1,2] uses three.
  bool value() { return ++values_ <= limits_.maxValues; }
  // Containers at exactly maxDepth pass; with 64, the 65th nested one is refused.
  bool open() { return value() && ++depth_ <= limits_.maxDepth; }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  // Held by reference, so the limits must outlive the builder.
  const JsonLimits& limits_;
  std::size_t values_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<Json> parse(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) return std::nullopt;
  Json value;
  BoundedBuilder builder(value, limits);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                                  nlohmann::detail::input_format_t::json, /*strict=*/true);
  if (!ok || builder.is_errored()) return std::nullopt;
  return value;
}

}  // namespace velkoro::platform
