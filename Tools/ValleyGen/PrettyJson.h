#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Keeps members in the order they were written, so the files read top down.
using FJson = nlohmann::ordered_json;

// JSON laid out for reading: one member per line, but arrays of plain values
// (coordinates, colours, vertex data) kept on one line.
std::string PrettyJson(const FJson& Value);

// Value rounded to a whole number of 1 / Per, so files show short numbers.
double RoundTo(double Value, double Per);
