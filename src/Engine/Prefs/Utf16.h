#pragma once
// UTF-8 <-> UTF-16 conversion for the preference store's UTF-8 conveniences.
#include <string>
#include <string_view>

namespace Engine {

// Each maximal ill-formed subsequence of the input (stray continuation byte, truncated or overlong
// sequence, encoded surrogate, value above U+10FFFF, bytes C0, C1, F5..FF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Surrogate pairs become four-byte sequences; an unpaired surrogate, which UTF-8 cannot carry,
// becomes U+FFFD. NUL and other control codes pass through.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace Engine
