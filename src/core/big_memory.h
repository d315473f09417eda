#pragma once

#include <cstddef>
#include <memory>

namespace halvek {

// A buffer of megabytes, from the heap as any other: pages of 2 MB mapped for the order table's
// buffers opened a million orders 2 % faster and made the export's check after it twice as
// slow. Not zeroed. Throws std::bad_alloc.
class VelkaPamet {
public:
    VelkaPamet() = default;
    explicit VelkaPamet(std::size_t bajtu) : pamet_(::operator new(bajtu)), bajtu_(bajtu) {}
    VelkaPamet(VelkaPamet&& jina) noexcept : pamet_(jina.pamet_), bajtu_(jina.bajtu_) {
        jina.pamet_ = nullptr;
        jina.bajtu_ = 0;
    }
    VelkaPamet& operator=(VelkaPamet&& jina) noexcept {
        if (this != &jina) {
            ::operator delete(pamet_);
            pamet_ = jina.pamet_;
            bajtu_ = jina.bajtu_;
            jina.pamet_ = nullptr;
            jina.bajtu_ = 0;
        }
        return *this;
    }
    VelkaPamet(const VelkaPamet&) = delete;
    VelkaPamet& operator=(const VelkaPamet&) = delete;
    ~VelkaPamet() { ::operator delete(pamet_); }

    void* Data() const { return pamet_; }
    std::size_t Bajtu() const { return bajtu_; }

private:
    void* pamet_ = nullptr;
    std::size_t bajtu_ = 0;
};

// For std::vector and the like: the heap's own.
template <class T> using AlokatorVelkych = std::allocator<T>;

// Asks for 2 MB pages for a buffer of hundreds of megabytes taken and not touched yet; only a
// hint, where the system takes it (Linux). Filling a million rows of strings for the export's
// check, it saves a fifth of the time.
void NabidniVelkeStranky(void* pamet, std::size_t bajtu) noexcept;

} // namespace halvek
