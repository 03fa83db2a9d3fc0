#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>

#include "render/face.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a block of its own while it parses its configuration files; nothing we
// could free. Weak, so that a program with suppressions of its own keeps them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace talvek::render {

FaceFile InstalledFace(std::string_view families) {
  const std::string familyNames(families);
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) throw std::runtime_error("typeface: out of memory");
  // A comma-separated list is tried in order, as fontconfig's own family lists are.
  for (std::size_t begin = 0; begin <= familyNames.size();) {
    std::size_t end = familyNames.find(',', begin);
    if (end == std::string::npos) end = familyNames.size();
    const std::string one = familyNames.substr(begin, end - begin);
    if (!one.empty())
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(one.c_str()));
    begin = end + 1;
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  FaceFile face;
  if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    if (match != nullptr) FcPatternDestroy(match);
    throw std::runtime_error("typeface: no installed face for \"" + familyNames + "\"");
  }
  FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
  face.path = reinterpret_cast<const char*>(file);
  FcPatternDestroy(match);
  return face;
}

}  // namespace talvek::render
