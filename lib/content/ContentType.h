#pragma once
#include <string>
#include <string_view>
#include <utility>

// A type of the content-type database, by the name the database gives it ("application/pdf").
// Content the database knows nothing of has its default type.
class TContentType {
 public:
  explicit TContentType(std::u16string Name) : FName(std::move(Name)) {}

  const std::u16string& Name() const { return FName; }
  // The default type, which says nothing of the content.
  bool IsDefault() const;
  // Whether this type is Ancestor or a kind of it ("text/x-csrc" is a kind of "text/plain").
  bool Inherits(std::u16string_view Ancestor) const;

 private:
  std::u16string FName;
};
