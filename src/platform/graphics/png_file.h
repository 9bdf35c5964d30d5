// Writes a frame of colour indices with its palette as an indexed PNG file.
#pragma once
#include <cstdint>
#include <string>

#include "display.h"

// False (with a reason in error) when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const uint8_t* indices, int width, int height,
                     const RgbColor palette[256], std::string& error);
