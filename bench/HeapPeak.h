// The heap memory a piece of work needs at its peak, counted by the allocation functions
// of the benchmark program (HeapPeak.cpp replaces the global operator new and delete).
// One thread only.
#pragma once

#include <cstddef>

// Starts counting from the heap's size now.
void StartHeapPeak();
// The most bytes allocated beyond that size since the start.
std::size_t HeapPeakSinceStart();
