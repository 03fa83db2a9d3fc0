#include "assets/pictures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/jpeg_pieces.h"

namespace talvek::assets {
namespace {

std::span<const std::byte> FileOf(std::string_view name) {
  const auto file = EmbeddedFile(name);
  if (!file) throw std::runtime_error("picture " + std::string(name) + " is not embedded");
  return *file;
}

// A JPEG this wide is a strip that the view scrolls along, never shown whole.
constexpr int kPiecedWidth = 4096;

bool IsPieced(const CatalogueEntry& entry) {
  return entry.kind == Kind::Jpeg && entry.width >= kPiecedWidth;
}

// Background decoders: enough to decode the three large JPEGs side by side, never more than
// the machine has cores to spare.
unsigned DecoderThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

}  // namespace

struct PictureStore::Impl {
  struct Slot {
    CatalogueEntry entry;
    std::once_flag decoded;  // a JPEG is decoded by whichever thread needs it first
    render::Picture picture;
    std::shared_ptr<JpegPieces> pieces;  // of a pieced one
  };

  std::array<Slot, kCatalogue.size()> slots;
  std::vector<std::shared_ptr<JpegPieces>> pieced;
  std::vector<Slot*> jpegQueue;  // largest first
  std::atomic<std::size_t> nextJpeg{0};
  std::atomic<bool> stopping{false};
  std::vector<std::thread> decoders;

  Impl() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) slots[i].entry = kCatalogue[i];
  }

  void Decode(Slot& slot) {
    std::call_once(slot.decoded, [&] {
      const auto file = FileOf(slot.entry.name);
      slot.picture = DecodeJpeg(file);
      ReleaseEmbeddedFile(file);
    });
  }

  void DecodeQueue() {
    while (!stopping.load(std::memory_order_relaxed)) {
      const std::size_t i = nextJpeg.fetch_add(1);
      if (i >= jpegQueue.size()) return;
      // A failure here leaves the slot undecoded; Get then decodes it again and reports it.
      try {
        Decode(*jpegQueue[i]);
      } catch (const std::exception&) {
      }
    }
  }

  Slot* Find(std::string_view name) {
    for (Slot& slot : slots) {
      if (slot.entry.name == name) return &slot;
    }
    return nullptr;
  }
};

PictureStore::PictureStore(std::initializer_list<std::string_view> heldLater)
    : impl_(std::make_unique<Impl>()) {
  for (Impl::Slot& slot : impl_->slots) {
    if (IsPieced(slot.entry)) {
      const bool held =
          std::find(heldLater.begin(), heldLater.end(), slot.entry.name) == heldLater.end();
      auto pieces = std::make_shared<JpegPieces>(FileOf(slot.entry.name), held);
      slot.picture = render::Picture::Pieced(pieces->Width(), pieces->Height(),
                                             JpegPieces::kPieceWidth, pieces);
      slot.pieces = pieces;
      impl_->pieced.push_back(std::move(pieces));
    } else if (slot.entry.kind == Kind::Jpeg) {
      impl_->jpegQueue.push_back(&slot);
    }
  }
  std::stable_sort(impl_->jpegQueue.begin(), impl_->jpegQueue.end(),
                   [](const Impl::Slot* a, const Impl::Slot* b) {
                     return a->entry.width * a->entry.height > b->entry.width * b->entry.height;
                   });
  const unsigned threads = DecoderThreads();
  for (unsigned i = 0; i < threads; ++i)
    impl_->decoders.emplace_back([this] { impl_->DecodeQueue(); });
  // The bitmaps are small and needed by the first frames; decoding them here overlaps with the
  // JPEGs already under way.
  try {
    for (Impl::Slot& slot : impl_->slots) {
      if (slot.entry.kind != Kind::Bitmap) continue;
      const auto file = FileOf(slot.entry.name);
      slot.picture = DecodeBitmap(file);
      ReleaseEmbeddedFile(file);
    }
  } catch (...) {
    impl_->stopping = true;
    for (std::thread& t : impl_->decoders) t.join();
    throw;
  }
}

PictureStore::~PictureStore() {
  impl_->stopping = true;
  for (std::thread& t : impl_->decoders) t.join();
}

const render::Picture& PictureStore::Get(std::string_view name) {
  Impl::Slot* slot = impl_->Find(name);
  if (!slot) throw std::out_of_range("no picture named " + std::string(name));
  if (slot->entry.kind == Kind::Jpeg && !IsPieced(slot->entry)) impl_->Decode(*slot);
  return slot->picture;
}

void PictureStore::ExpectViewWidth(int width) {
  for (const auto& pieces : impl_->pieced) pieces->ExpectViewWidth(width);
}

void PictureStore::Hold(std::string_view name, bool held) {
  Impl::Slot* slot = impl_->Find(name);
  if (!slot) throw std::out_of_range("no picture named " + std::string(name));
  if (slot->pieces) slot->pieces->Hold(held);
}

}  // namespace talvek::assets
