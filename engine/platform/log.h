#pragma once
// The program's diagnostic lines, by level. Errors and warnings are what a person at the
// terminal should hear of (a save that failed, a damaged store set aside, a bad option);
// information lines tell what the game did and met in the ordinary run of things (no ad to
// show, no network, a score handed to the game service), and are written only when asked for
// (`--verbose`). Every line goes to stderr as one whole line, whichever thread writes it.
//
// The crash log's breadcrumbs are a different thing and keep their own path: a line meant for
// both is written to each.
#include <functional>
#include <string_view>

namespace velkoro::platform::log {

enum class Level { Error, Warning, Info };

// The least severe level written; Warning until told otherwise.
void setLevel(Level level);
Level level();
bool shows(Level level);

// A line as it stands (no newline at its end), written when its level shows.
void write(Level level, std::string_view line);

// printf-style forms of write.
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines that show go instead of stderr, for a test that reads them (an empty
// function puts stderr back). The sink is called under the logger's lock, one line at a time.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);

}  // namespace velkoro::platform::log
