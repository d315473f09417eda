#pragma once

#include <cstddef>
#include <new>

namespace halvek {

// Memory for a buffer of megabytes that is filled soon after it is taken. Fresh pages are
// what a big batch costs most (about 10 µs a fault on a virtual machine), so where the system
// allows it such a buffer is mapped in pages of 2 MB: one fault where there were 512. A small
// buffer comes from the heap as usual. Neither is zeroed. Throws std::bad_alloc.
void* VezmiPamet(std::size_t bajtu);
// Gives back what VezmiPamet took, with the same size.
void VratPamet(void* pamet, std::size_t bajtu) noexcept;

// The platform's part of the two above, for buffers of 4 MB and more.
void* VezmiStrankyOdSystemu(std::size_t bajtu);
void VratStrankySystemu(void* pamet, std::size_t bajtu) noexcept;

// Asks for 2 MB pages for a buffer taken elsewhere and not touched yet; only a hint.
void NabidniVelkeStranky(void* pamet, std::size_t bajtu) noexcept;

// One such buffer, given back when it goes.
class VelkaPamet {
public:
    VelkaPamet() = default;
    explicit VelkaPamet(std::size_t bajtu) : pamet_(VezmiPamet(bajtu)), bajtu_(bajtu) {}
    VelkaPamet(VelkaPamet&& jina) noexcept : pamet_(jina.pamet_), bajtu_(jina.bajtu_) {
        jina.pamet_ = nullptr;
        jina.bajtu_ = 0;
    }
    VelkaPamet& operator=(VelkaPamet&& jina) noexcept {
        if (this != &jina) {
            VratPamet(pamet_, bajtu_);
            pamet_ = jina.pamet_;
            bajtu_ = jina.bajtu_;
            jina.pamet_ = nullptr;
            jina.bajtu_ = 0;
        }
        return *this;
    }
    VelkaPamet(const VelkaPamet&) = delete;
    VelkaPamet& operator=(const VelkaPamet&) = delete;
    ~VelkaPamet() { VratPamet(pamet_, bajtu_); }

    void* Data() const { return pamet_; }
    std::size_t Bajtu() const { return bajtu_; }

private:
    void* pamet_ = nullptr;
    std::size_t bajtu_ = 0;
};

// For std::vector and the like.
template <class T> struct AlokatorVelkych {
    using value_type = T;
    AlokatorVelkych() = default;
    template <class U> AlokatorVelkych(const AlokatorVelkych<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(VezmiPamet(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { VratPamet(p, n * sizeof(T)); }
    template <class U> bool operator==(const AlokatorVelkych<U>&) const noexcept { return true; }
};

} // namespace halvek
