#pragma once
// Finding a run of bytes in a long text, as the search list scans its prepared texts: for the
// texts of a million rows the library's memmem runs at a fraction of what the memory gives.
#include <cstddef>

// The first place in [AText, AText + ALength) where the ANeedleLength bytes of ANeedle start;
// null when they occur nowhere. An empty needle is found at the start.
const char *FindBytes(const char *AText, std::size_t ALength, const char *ANeedle, std::size_t ANeedleLength);
