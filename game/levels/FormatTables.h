// The field tables of assets/levels/FORMAT.md, made from the level format's schema. The
// document marks each table it carries with the types it lists:
//
//   <!-- fields of: BoxCollider SphereCollider -->
//   ...table...
//   <!-- end of fields -->
//
// and "<!-- fields of: every other type -->" for the registered types no other table lists.
#pragma once

#include <string>

namespace game::content {

struct FormatTables {
    std::string text;     // the document with every marked table made current
    std::string problem;  // empty, or what is wrong with the markers (and what to do)
};

// `doc` with each marked table rewritten from the schema.
FormatTables WithCurrentFieldTables(const std::string& doc);

}  // namespace game::content
