/*
 * Reads the display tree for the bot: finds objects by name, and works out their opacity, scale,
 * text and centre. find and findAll share one walk that passes over hidden, almost transparent and
 * removed branches, while named and count take in objects whatever their visibility. The pointers
 * handed back own nothing.
 */
#include "desktop/bot_view.h"

namespace velkoro::desktop::botview {

bool shown(const DisplayObject* o) {
  if (!o || o->removed()) return false;
  // One hidden ancestor hides everything below it, so the whole chain up to the root is checked.
  for (const DisplayObject* p = o; p; p = p->parent()) {
    if (!p->isVisible || p->alpha <= 0.01) return false;
  }
  return true;
}

double opacity(const DisplayObject& o) {
  double a = 1;
  // Alphas multiply down the tree: 0.5 inside a group at 0.5 gives 0.25. Callers use this to wait
  // until a fade has ended.
  for (const DisplayObject* p = &o; p; p = p->parent()) a *= p->alpha;
  return a;
}

double scale(const DisplayObject& o) {
  double s = 1;
  for (const DisplayObject* p = &o; p; p = p->parent()) s *= p->xScale;
  return s;
}

namespace {

// Children are drawn in order, so the last one is in front: walk them back to front.
void collect(const DisplayObject& o, std::string_view name, bool prefix, bool firstOnly,
             std::vector<DisplayObject*>& out) {
  // Tests the object itself but not the ancestors of the root the search began at.
  if (!o.isVisible || o.alpha <= 0.01 || o.removed()) return;
  if (o.kind() == engine::Kind::Group) {
    const auto& kids = static_cast<const engine::Group&>(o).children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      // Children are searched before their parent is matched, so a nested object comes ahead of a
      // container with the same name.
      collect(**it, name, prefix, firstOnly, out);
      if (firstOnly && !out.empty()) return;
    }
  } else if (o.kind() == engine::Kind::Snapshot) {
    collect(static_cast<const engine::SnapshotObject&>(o).group(), name, prefix, firstOnly, out);
    if (firstOnly && !out.empty()) return;
  }
  // The root can match as well: a search for the prefix "offer" inside "offerWall" also returns
  // the wall.
  const bool match = prefix ? o.name.rfind(name, 0) == 0 : o.name == name;
  if (match) out.push_back(const_cast<DisplayObject*>(&o));
}

}  // namespace

DisplayObject* find(const DisplayObject& root, std::string_view name) {
  std::vector<DisplayObject*> out;
  collect(root, name, false, true, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<DisplayObject*> findAll(const DisplayObject& root, std::string_view name, bool prefix) {
  std::vector<DisplayObject*> out;
  collect(root, name, prefix, false, out);
  return out;
}

DisplayObject* named(const DisplayObject& root, std::string_view name) {
  if (root.name == name) return const_cast<DisplayObject*>(&root);
  // Snapshots are not entered here, unlike in collect.
  if (root.kind() != engine::Kind::Group) return nullptr;
  for (const auto& c : static_cast<const engine::Group&>(root).children()) {
    if (DisplayObject* o = named(*c, name)) return o;
  }
  return nullptr;
}

int count(const DisplayObject& root) {
  int n = 1;
  if (root.kind() == engine::Kind::Group) {
    for (const auto& c : static_cast<const engine::Group&>(root).children()) n += count(*c);
  } else if (root.kind() == engine::Kind::Snapshot) {
    n += count(static_cast<const engine::SnapshotObject&>(root).group());
  }
  return n;
}

std::string text(const DisplayObject* o) {
  // Accepting null lets callers pass the result of find straight in.
  if (!o) return {};
  if (o->kind() == engine::Kind::Text) return static_cast<const engine::TextObject*>(o)->text();
  if (o->kind() == engine::Kind::Group) {
    // The first visible child with text that is not empty wins, in drawing order.
    for (const auto& c : static_cast<const engine::Group*>(o)->children()) {
      if (!c->isVisible) continue;
      std::string t = text(c.get());
      if (!t.empty()) return t;
    }
  }
  return {};
}

// Reads the first run of digits, Western or Arabic-Indic: "pack12" gives 12, "7 / 40" gives 7, and
// text without digits gives -1.
long number(std::string_view t) {
  long value = -1;
  for (size_t i = 0; i < t.size();) {
    int digit = -1;
    size_t len = 1;
    const auto c = static_cast<unsigned char>(t[i]);
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c == 0xD9 && i + 1 < t.size()) {
      // Arabic-Indic digits U+0660..U+0669 are D9 A0 .. D9 A9 in UTF-8.
      const auto n = static_cast<unsigned char>(t[i + 1]);
      if (n >= 0xA0 && n <= 0xA9) digit = n - 0xA0;
      // Other characters with this lead byte are also two bytes long, so they are stepped over
      // whole.
      len = 2;
    }
    if (digit >= 0) {
      value = (value < 0 ? 0 : value * 10) + digit;
    } else if (value >= 0) {
      return value;
    }
    i += len;
  }
  return value;
}

engine::Point centre(const DisplayObject& o) {
  const engine::Bounds b = o.contentBounds();
  // Without bounds there is no middle to take, so the object's own origin stands in.
  if (b.empty()) return o.localToContent({0, 0});
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

}  // namespace velkoro::desktop::botview
