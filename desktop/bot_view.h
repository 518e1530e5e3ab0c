#pragma once
// What the player bot sees: the display tree read the way an eye reads the screen. Only what is
// shown counts (the object and every group above it visible and not transparent), and an object
// is found by its name, front-most first, as a finger would meet it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/display.h"

namespace velkoro::desktop::botview {

using engine::DisplayObject;

// The object, and every group above it, is visible, not removed and not see-through.
bool shown(const DisplayObject* o);
// The object's opacity on screen: its alpha times its groups' alphas.
double opacity(const DisplayObject& o);
// The object's scale on screen (horizontal).
double scale(const DisplayObject& o);

// The front-most shown object named `name` under root (root included), or null.
DisplayObject* find(const DisplayObject& root, std::string_view name);
// Every shown object named `name`, or whose name starts with `prefix` when `prefix` is set,
// front-most first.
std::vector<DisplayObject*> findAll(const DisplayObject& root, std::string_view name,
                                    bool prefix = false);

// The first object named `name` under root, shown or not (a label that has faded out still says
// what it said).
DisplayObject* named(const DisplayObject& root, std::string_view name);

// How many objects the tree holds under root (root included).
int count(const DisplayObject& root);

// The text an object shows: its own for a text, else its first shown text below it.
std::string text(const DisplayObject* o);
// The first whole number in a text (ASCII or Arabic-Indic digits), or -1.
long number(std::string_view text);

// The centre of what an object covers on screen, in content units.
engine::Point centre(const DisplayObject& o);

}  // namespace velkoro::desktop::botview
