// Every rule of a style list with every value, as text, for tests that
// compare two lists.
#pragma once
#include "html/style/style_properties.h"

#include <cstdio>
#include <string>

namespace style_dump {

inline std::string ValueText(const PropValue& v) {
  char buf[64];
  if (IsText(v)) return "'" + TextOf(v) + "'";
  if (IsInt(v)) return std::to_string(std::get<std::int32_t>(v));
  if (IsDouble(v)) {
    std::snprintf(buf, sizeof buf, "%a", std::get<double>(v));
    return buf;
  }
  return "-";
}

inline std::string PropsText(const TProperties& p) {
  std::string out;
  for (int i = 0; i < PropCount; ++i)
    if (!IsEmpty(p.Props[static_cast<size_t>(i)]) || p.SetFlags[static_cast<size_t>(i)])
      out += std::string(" ") + PropertyName(i) + "=" + ValueText(p.Props[static_cast<size_t>(i)]) +
             (p.SetFlags[static_cast<size_t>(i)] ? "!" : "");
  return out;
}

// Every rule of a list with every value, and the list's own fields.
inline std::string Dump(const TStyleList& styles) {
  std::string out = "seq=" + std::to_string(styles.SeqNo) + " hover=" + std::to_string(styles.HoverRuleSeen) +
                    " default=" + (styles.DefProp ? PropsText(*styles.DefProp) : "none") + "\n";
  styles.ForEachRule([&](const std::string& key, const TProperties& rule) {
    out += key + " [" + rule.PropTag + "] charset=" + std::to_string(rule.CharSet) + PropsText(rule) + "\n";
  });
  return out;
}

}  // namespace style_dump
