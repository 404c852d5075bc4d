#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

namespace platform {

// A sequence that only grows at its end and never moves what it holds: a reference to an element
// stays valid while others are appended. Elements live in segments of doubling size (16, 32, 64,
// ...), so n appends cost about log2(n) allocations, where a deque makes one per few elements.
template <class T>
class StableVector {
  public:
    StableVector() = default;
    StableVector(const StableVector&) = delete;
    StableVector& operator=(const StableVector&) = delete;
    ~StableVector() {
        clear();
        for (size_t s = 0; s < SEGMENTS; ++s)
            if (_segments[s]) std::allocator<T>().deallocate(_segments[s], capacityOf(s));
    }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    T& operator[](size_t i) { return *slot(i); }
    const T& operator[](size_t i) const { return *const_cast<StableVector*>(this)->slot(i); }
    T& back() { return (*this)[_size - 1]; }
    const T& back() const { return (*this)[_size - 1]; }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        const auto [segment, offset] = place(_size);
        if (!_segments[segment]) _segments[segment] = std::allocator<T>().allocate(capacityOf(segment));
        T* at = std::construct_at(_segments[segment] + offset, std::forward<Args>(args)...);
        ++_size;
        return *at;
    }

    // Destroys every element; the segments stay for the next appends.
    void clear() noexcept {
        for (size_t i = _size; i > 0; --i) std::destroy_at(slot(i - 1));
        _size = 0;
    }

    template <class V>
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterator() = default;
        Iterator(const StableVector* owner, size_t i) : _owner(owner), _i(i) {}
        reference operator*() const { return const_cast<StableVector*>(_owner)->operator[](_i); }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++_i;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++_i;
            return was;
        }
        bool operator==(const Iterator& o) const { return _i == o._i; }

      private:
        const StableVector* _owner = nullptr;
        size_t _i = 0;
    };
    Iterator<T> begin() { return {this, 0}; }
    Iterator<T> end() { return {this, _size}; }
    Iterator<const T> begin() const { return {this, 0}; }
    Iterator<const T> end() const { return {this, _size}; }

  private:
    static constexpr size_t FIRST = 16;
    static constexpr int FIRST_BITS = std::bit_width(FIRST);
    static constexpr size_t SEGMENTS = 64 - FIRST_BITS + 1;

    static size_t capacityOf(size_t segment) { return FIRST << segment; }
    // Segment s holds the elements from FIRST * (2^s - 1) on.
    static std::pair<size_t, size_t> place(size_t i) {
        const size_t v = i + FIRST;
        const size_t segment = static_cast<size_t>(std::bit_width(v) - FIRST_BITS);
        return {segment, v - (FIRST << segment)};
    }
    T* slot(size_t i) {
        const auto [segment, offset] = place(i);
        return _segments[segment] + offset;
    }
    std::array<T*, SEGMENTS> _segments{};
    size_t _size = 0;
};

}  // namespace platform
