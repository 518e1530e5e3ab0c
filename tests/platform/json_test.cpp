/*
 * Checks that parse accepts text holding exactly one document and that the typed readers report a
 * bad member as absent, nullopt for values and nullptr for objects and arrays, instead of
 * throwing. The reader tests share one constant document, built with Json::parse so that they do
 * not depend on the parse function under test.
 */
#include "engine/platform/json.h"

#include <gtest/gtest.h>

namespace p = velkoro::platform;

namespace {

TEST(Json, ParseRejectsAnythingButOneDocument) {
  // Covers empty text, cut-off documents, content after a complete one, and extensions such as
  // comments and trailing commas. The byte \xff is never valid in UTF-8.
  for (const char* bad : {"", " ", "{", "{\"a\":}", "nul", "[1,2", "{} {}", "[1] x", "'a'",
                          "{\"a\":1,}", "\"\xff\"", "// c\n{}"}) {
    EXPECT_EQ(p::parse(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(p::parse(" {\"a\": [1, 2]} \n"), p::Json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(p::parse("3"), p::Json(3));
  // A parsed null is a value, distinct from the nullopt that marks a failure.
  EXPECT_EQ(p::parse("null"), p::Json(nullptr));
}

class JsonReaders : public ::testing::Test {
 protected:
  // "u64" is 2^64 - 1, above the signed 64-bit maximum; "whole" is stored as a float yet still
  // reads as the int 3.
  const p::Json doc = p::Json::parse(R"({
    "int": 42, "neg": -7, "float": 1.5, "whole": 3.0, "huge": 1e300, "u64": 18446744073709551615,
    "yes": true, "text": "x", "obj": {"k": 1}, "arr": [1, 2], "nothing": null
  })");
};

TEST_F(JsonReaders, RightTypesAreRead) {
  EXPECT_EQ(p::getInt(doc, "int"), 42);
  EXPECT_EQ(p::getInt(doc, "neg"), -7);
  EXPECT_EQ(p::getInt(doc, "whole"), 3);
  EXPECT_EQ(p::getNumber(doc, "int"), 42.0);
  EXPECT_EQ(p::getNumber(doc, "float"), 1.5);
  EXPECT_EQ(p::getBool(doc, "yes"), true);
  EXPECT_EQ(p::getString(doc, "text"), "x");
  // ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(p::getObject(doc, "obj"), nullptr);
  EXPECT_EQ(p::getInt(*p::getObject(doc, "obj"), "k"), 1);
  ASSERT_NE(p::getArray(doc, "arr"), nullptr);
  EXPECT_EQ(p::asInt((*p::getArray(doc, "arr"))[1]), 2);
}

TEST_F(JsonReaders, WrongTypesReadAsAbsent) {
  for (const char* key : {"text", "yes", "obj", "arr", "nothing", "missing"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(p::getNumber(doc, key), std::nullopt);
    EXPECT_EQ(p::getInt(doc, key), std::nullopt);
  }
  // Numbers that are not whole, or do not fit, are not ints.
  for (const char* key : {"float", "huge", "u64"}) EXPECT_EQ(p::getInt(doc, key), std::nullopt);
  for (const char* key : {"int", "text", "nothing"}) EXPECT_EQ(p::getBool(doc, key), std::nullopt);
  for (const char* key : {"int", "yes", "arr", "nothing"}) {
    EXPECT_EQ(p::getString(doc, key), std::nullopt);
  }
  for (const char* key : {"arr", "text", "nothing", "missing"}) {
    EXPECT_EQ(p::getObject(doc, key), nullptr);
  }
  for (const char* key : {"obj", "text", "nothing", "missing"}) {
    EXPECT_EQ(p::getArray(doc, key), nullptr);
  }
}

TEST_F(JsonReaders, NonObjectsHaveNoMembers) {
  for (const p::Json& notObject :
       {p::Json::array({1}), p::Json("int"), p::Json(nullptr), p::Json(4)}) {
    EXPECT_EQ(p::getInt(notObject, "int"), std::nullopt);
    // The key "0" must not act as an index into the array.
    EXPECT_EQ(p::getString(notObject, "0"), std::nullopt);
    EXPECT_EQ(p::getArray(notObject, "int"), nullptr);
  }
}

}  // namespace
