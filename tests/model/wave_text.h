/*
 * Builds CSignal rows from a compact text form and writes them back, so tests can state waveforms
 * and compare results as strings. Wave splits the text on commas into "time value" items in
 * nanoseconds and turns each into an SEdge in picoseconds. WaveText reverses this, and both map
 * value names through kValueNames by index.
 */
#pragma once
// Waveforms written as text for tests: "0 L, 10 H, 100 L" (times in ns);
// a bus value is "=text", as in "0 =0a, 20 Z".

#include <sstream>
#include <string>

#include "model/signal.h"
#include "model/time_value.h"

namespace pulsor::testing {

// Each name's index is its value code; ValueNamed's loop and WaveText's range check both assume
// these 13 entries.
inline const char* const kValueNames[] = {"L", "H", "Z", "X", "HL", "DLH", "DHL", "ALH", "AHL", "B", "R", "Q1", "Q2"};

inline int ValueNamed(const std::string& name) {
  for (int v = 0; v < 13; ++v) {
    if (name == kValueNames[v]) return v;
  }
  return -1;
}

inline CSignal Wave(int kind, const std::string& waveText) {
  CSignal row;
  row.kind = kind;
  std::stringstream in(waveText);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::stringstream parts(item);
    double ns = 0;
    std::string value;
    parts >> ns >> value;
    SEdge edge;
    // Test text uses nanoseconds while edges hold picoseconds: 10 becomes 10000.
    edge.time = ns * 1000;
    if (!value.empty() && value[0] == '=') {
      edge.SetValue(LV_BUS);
      edge.text = value.substr(1);
    } else {
      edge.SetValue(ValueNamed(value));
    }
    row.edges.push_back(edge);
  }
  return row;
}

inline std::string WaveText(const CSignal& row) {
  std::string out;
  for (const SEdge& edge : row.edges) {
    if (!out.empty()) out += ", ";
    // FormatNumber keeps six decimals of nanoseconds, so any part below one femtosecond is lost.
    out += FormatNumber(edge.time / 1000) + " ";
    if (edge.value() == LV_BUS) {
      out += "=" + edge.text.str();
    } else {
      out += (edge.value() >= 0 && edge.value() < 13) ? kValueNames[edge.value()] : std::to_string(edge.value());
      if (!edge.text.empty()) out += "=" + edge.text.str();
    }
  }
  return out;
}

}  // namespace pulsor::testing
