// artgen: draws every picture of the game's catalogue into a folder, and a contact sheet of
// them all; with --icon, the application icon at the given sizes. Run by the build; the same
// program always writes the same bytes.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "tools/artgen/app_icon.h"
#include "tools/artgen/art.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/writers.h"

namespace talvek::artgen {
namespace {

using assets::CatalogueEntry;
using assets::Kind;

// Draws each picture once; pictures derived from others (tinted ships, copied logo, boss
// badges) reuse what was drawn.
class Studio {
 public:
  // The returned reference stays valid as more pictures are drawn, because a std::map does not
  // move its elements. Draw depends on this: it calls back into Get and holds references to
  // several pictures at once. A picture is stored after Draw has returned, so one that throws
  // leaves no entry.
  const Image& Get(const CatalogueEntry& entry) {
    const std::string name(entry.name);
    auto found = done_.find(name);
    if (found != done_.end()) return found->second;
    return done_.emplace(name, Draw(entry)).first->second;
  }

 private:
  // The name must be in the catalogue, as the entry found is dereferenced at once.
  const Image& Named(std::string_view name) { return Get(*assets::FindEntry(name)); }

  // Picks the drawing by name. Exact names must be tested before the prefix that would also match
  // them, or "Form3.Image11" would be taken for a boss. Pictures built from others fetch their
  // sources through Named, which draws them on demand, so the order of the catalogue does not
  // matter. The sources themselves need no other picture, so the recursion ends.
  Image Draw(const CatalogueEntry& e) {
    const Rgb key = ToRgb(e.key);
    const std::string_view n = e.name;
    // Reads the digits after the prefix, so call it once the name is known to start with that
    // prefix. With no number there, std::stoi throws.
    const auto number = [&](std::string_view prefix) {
      return std::stoi(std::string(n.substr(prefix.size())));
    };
    // Returned by value, so the second name gets its own copy of the pixels.
    if (n == "Form1.Image4") return Named("Form3.Image4");
    if (n == "Form3.Image1") return IntroNebula();
    if (n == "Form3.Image2") return LargeShip(key);
    if (n == "Form3.Image3") return TitleLogo(key);
    if (n == "Form3.Image4") return SecondLogo(key);
    if (n == "Form3.Image5") return Talvek(key);
    if (n == "Form3.Image11") return IconPicture(Icon::Guns, e.width, e.height);
    if (n == "Form3.Image12") return IconPicture(Icon::Repairer, e.width, e.height);
    if (n == "Form3.Image13") return IconPicture(Icon::Afterburner, e.width, e.height);
    if (n == "Form3.Image14") return IconPicture(Icon::Shield, e.width, e.height);
    if (n == "Form3.Image15") return IconPicture(Icon::Armour, e.width, e.height);
    if (n == "Form3.Image16") return IconPicture(Icon::Structure, e.width, e.height);
    if (n == "Form3.Image17") return SmallTitleLogo(key);
    // Turns 6 to 10 into bosses 1 to 5. Any other name with this prefix not caught above lands
    // here too, so a new picture needs its test before this line.
    if (n.starts_with("Form3.Image")) return Boss(number("Form3.Image") - 5, key);  // 6 to 10
    if (n == "Form4.Image2") return BattleBackdrop();
    if (n == "Form4.Image3") return EngineFlame(Flame::Bright, key);
    if (n == "Form4.Image4") return EngineFlame(Flame::Dim, key);
    if (n == "Form4.Image5") return TintedCopy(Named("Form3.Image5"), key, Tint::RepairGreen);
    if (n == "Form4.Image6") return CapacitorGauge();
    if (n == "Form4.Image7") return EngineFlame(Flame::Long, key);
    if (n == "Form4.Image18") return TintedCopy(Named("Form3.Image5"), key, Tint::DamageRed);
    if (n == "Form4.Image19") return Can(true, key);
    if (n == "Form4.Image20") return Can(false, key);
    if (n == "Form4.Image21") return Asteroid(key);
    if (n == "Form4.Image22") return HostileFrigate(key);
    if (n == "Form4.Image23") return WarpFlash(key);
    // Turns 8 to 17 into frames 0 to 9. The frame indexes a table of ten stages directly, so it
    // must stay in that range.
    if (n.starts_with("Form4.Image"))
      return ExplosionFrame(number("Form4.Image") - 8, key);  // 8 to 17
    if (n == "Form5.Image3") return ExplosionBackdrop();
    if (n.starts_with("Form6.Image")) {
      // Holds pointers into the store, which stay good while later sources in the list are still
      // being drawn. Badges count from 0, so "Form6.Image1" is badge 0.
      BossArt art{{&Named("Form3.Image6"), &Named("Form3.Image7"), &Named("Form3.Image8"),
                   &Named("Form3.Image9"), &Named("Form3.Image10")},
                  ToRgb(assets::kBlueKey)};
      return Badge(number("Form6.Image") - 1, art);
    }
    // Ends the whole run: main prints the message and returns 1. A catalogue entry added without a
    // drawing shows up this way.
    throw std::runtime_error("no drawing for " + std::string(n));
  }

  std::map<std::string, Image> done_;
};

// Small pictures keep full colour resolution; the big backdrops use the usual subsampling,
// which halves their decoding work.
bool FineDetail(const CatalogueEntry& e) {
  // As examples, 800 by 600 is 480000 pixels and keeps full colour, while 1024 by 768 is 786432
  // and does not. Run asks this for the pictures it writes as JPEG.
  return e.width * e.height < 500000;
}

void WriteContactSheet(const std::string& path, Studio& studio) {
  constexpr int kCell = 220, kThumb = 200, kColumns = 8;
  // Rounds up so that a partly filled last row gets its space: 41 pictures in 8 columns need (41 +
  // 7) / 8 = 6 rows.
  const int rows = (static_cast<int>(assets::kCatalogue.size()) + kColumns - 1) / kColumns;
  Canvas sheet(kCell * kColumns, kCell * rows);
  cairo_t* cr = sheet.Cr();
  SetColour(cr, Hex(0x202428));
  cairo_paint(cr);
  int index = 0;
  for (const CatalogueEntry& e : assets::kCatalogue) {
    const Image& image = studio.Get(e);
    // The integer division is intended: it gives the row. Picture 10 is in column 2 of row 1, at x
    // 440 and y 220.
    const double x = (index % kColumns) * kCell, y = (index / kColumns) * kCell;
    // Fits the picture into 200 by 180, the 20 pixels less in height leaving room for the label.
    // The cap of 1 keeps small pictures at their own size. A 729 by 224 logo gets 0.274 and comes
    // out 200 by about 61.
    const double scale = std::min(
        1.0, std::min(static_cast<double>(kThumb) / image.width, (kThumb - 20.0) / image.height));
    const double w = image.width * scale, h = image.height * scale;
    cairo_rectangle(cr, x + 6, y + 6, kCell - 12, kCell - 12);
    SetColour(cr, Hex(0x0c0e12));
    cairo_fill(cr);
    const Rgb key = ToRgb(e.key);
    // The key colour is left out for bitmaps, so the dark cell shows around the object; the other
    // kinds are painted whole.
    PaintImage(cr, image, x + (kCell - w) / 2, y + 10 + (kThumb - 20 - h) / 2, w, h,
               e.kind == Kind::Bitmap ? &key : nullptr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, x + 10, y + kCell - 12);
    SetColour(cr, Hex(0xe0e4e8));
    const std::string label =
        std::string(e.name) + "  " + std::to_string(e.width) + "x" + std::to_string(e.height);
    cairo_show_text(cr, label.c_str());
    ++index;
  }
  cairo_surface_flush(sheet.Surface());
  if (cairo_surface_write_to_png(sheet.Surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
}

// One Studio serves both the files and the contact sheet, so the sheet reuses the finished
// pictures. An error part way leaves the files written before it in the folder.
int Run(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  Studio studio;
  for (const CatalogueEntry& e : assets::kCatalogue) {
    const Image& image = studio.Get(e);
    // Several drawings have their size fixed in their own code, so this is where a disagreement
    // with the catalogue is caught, before the file is written.
    if (image.width != e.width || image.height != e.height) {
      throw std::runtime_error(std::string(e.name) + " drawn at the wrong size");
    }
    const std::string path =
        (folder / (std::string(e.name) + std::string(FileExtension(e.kind)))).string();
    if (e.kind == Kind::Bitmap) {
      WriteBitmap(path, image);
    } else {
      WriteJpeg(path, image, 90, FineDetail(e));
    }
  }
  WriteContactSheet((folder / "contact_sheet.png").string(), studio);
  return 0;
}

}  // namespace
}  // namespace talvek::artgen

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read when it exists. The icon form needs at least one
  // size: "--icon out" has an argc of 3 and gets the usage text and exit code 2.
  const bool icons = argc >= 4 && std::string(argv[1]) == "--icon";
  if (argc != 2 && !icons) {
    std::fprintf(stderr,
                 "usage: artgen OUTPUT_FOLDER\n       artgen --icon OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  try {
    if (icons) {
      std::vector<int> sizes;
      // Sizes start after the folder in argv[2]. One that is not a number makes std::stoi throw,
      // which the handler below turns into a message and exit code 1.
      for (int i = 3; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
      return talvek::artgen::WriteAppIcons(argv[2], sizes);
    }
    return talvek::artgen::Run(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
