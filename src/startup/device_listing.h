// The device listing printed for the "-?" switch.
#pragma once
#include <string>

// The listing of both device tables under the kit's version text.
std::string device_listing(const char* version);
