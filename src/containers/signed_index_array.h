// A fixed array subscripted by the game's own signed numbers (cells,
// players, depths), so the reading stays maze[x][y] with no cast at the site.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

template <typename T, std::size_t N>
struct SignedIndexArray : std::array<T, N> {
    // Hides std::array's unsigned subscripts: the game's numbers go in as
    // they are, and one out of range stops a debug build.
    constexpr T& operator[](std::ptrdiff_t i) {
        assert(i >= 0 && static_cast<std::size_t>(i) < N);
        return std::array<T, N>::operator[](static_cast<std::size_t>(i));
    }
    constexpr const T& operator[](std::ptrdiff_t i) const {
        assert(i >= 0 && static_cast<std::size_t>(i) < N);
        return std::array<T, N>::operator[](static_cast<std::size_t>(i));
    }
};
