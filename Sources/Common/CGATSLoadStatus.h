#pragma once

// The result of loading a CGATS file.
enum CGATSLoadStatus : int {
    CGATS_LOAD_SUCCESS = 0,
    CGATS_LOAD_CANCELLED = 1,
    CGATS_LOAD_ERROR = 2,
    CGATS_LOAD_GRID_MISMATCH = 3,
    CGATS_LOAD_NEEDS_LINE_FEEDS = 4
};
