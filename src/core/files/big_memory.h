#pragma once

#include <cstddef>
#include <memory>

namespace halvek {

// A buffer of megabytes from the heap, not zeroed: filled soon after it is taken, its pages are
// touched once. (Pages of 2 MB mapped for it opened a million orders only 2 % faster.) Throws
// std::bad_alloc.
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

} // namespace halvek
