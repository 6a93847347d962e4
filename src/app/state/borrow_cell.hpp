// A single-threaded cell that lends its value out: any number of readers, or one writer while
// nothing else is held. A conflicting request is a broken invariant and throws BorrowConflict,
// which ends the event handler it happens in; guards give their borrow back when they end, also
// when an exception unwinds through them.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace velmor {

// A borrow that the cell cannot grant: "already borrowed" for a write while anything is held,
// "already mutably borrowed" for a read while a write is held.
class BorrowConflict : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline constexpr const char* kAlreadyBorrowed = "already borrowed";
inline constexpr const char* kAlreadyMutablyBorrowed = "already mutably borrowed";

// The cell lends through const: a cell held inside a value that is only read (the ready rows and
// the card audio inside the application state) can still be written.
template <typename T>
class BorrowCell {
 public:
  class ReadGuard {
   public:
    ReadGuard(ReadGuard&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
    ReadGuard& operator=(ReadGuard&&) = delete;
    ~ReadGuard() {
      if (cell_ != nullptr) {
        --cell_->borrows_;
      }
    }

    const T& operator*() const { return cell_->value_; }
    const T* operator->() const { return &cell_->value_; }

   private:
    friend BorrowCell;
    explicit ReadGuard(const BorrowCell& cell) : cell_(&cell) { ++cell_->borrows_; }

    const BorrowCell* cell_;
  };

  class WriteGuard {
   public:
    WriteGuard(WriteGuard&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    WriteGuard& operator=(WriteGuard&&) = delete;
    ~WriteGuard() {
      if (cell_ != nullptr) {
        cell_->borrows_ = 0;
      }
    }

    T& operator*() const { return cell_->value_; }
    T* operator->() const { return &cell_->value_; }

   private:
    friend BorrowCell;
    explicit WriteGuard(const BorrowCell& cell) : cell_(&cell) { cell_->borrows_ = kWriting; }

    const BorrowCell* cell_;
  };

  BorrowCell() = default;
  explicit BorrowCell(T value) : value_(std::move(value)) {}

  BorrowCell(const BorrowCell&) = delete;
  BorrowCell& operator=(const BorrowCell&) = delete;
  // Moving takes the value along; a cell that is lent out cannot be moved from or into.
  BorrowCell(BorrowCell&& other) : value_((other.require_free(), std::move(other.value_))) {}
  BorrowCell& operator=(BorrowCell&& other) {
    require_free();
    other.require_free();
    value_ = std::move(other.value_);
    return *this;
  }

  [[nodiscard]] ReadGuard read() const {
    if (borrows_ == kWriting) {
      throw BorrowConflict(kAlreadyMutablyBorrowed);
    }
    return ReadGuard(*this);
  }

  // No upgrade: a write requested while the same caller reads is a conflict like any other.
  [[nodiscard]] WriteGuard write() const {
    require_free();
    return WriteGuard(*this);
  }

  bool is_borrowed() const { return borrows_ != 0; }
  bool is_mutably_borrowed() const { return borrows_ == kWriting; }

 private:
  static constexpr std::ptrdiff_t kWriting = -1;

  void require_free() const {
    if (borrows_ != 0) {
      throw BorrowConflict(kAlreadyBorrowed);
    }
  }

  mutable T value_{};
  // The number of readers, or kWriting.
  mutable std::ptrdiff_t borrows_ = 0;
};

}  // namespace velmor
