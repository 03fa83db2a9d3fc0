#pragma once

#include <cstddef>
#include <vector>

namespace talvek::soundgen {

inline constexpr int kSampleRate = 44100;

// A stereo signal in floating point, full scale at +-1. A looping buffer is a circle: whatever
// is written past its end continues at its start, so a note or an echo that rings over the
// loop point is heard at the beginning of the next pass, as it would be in an endless loop.
class StereoBuffer {
 public:
  StereoBuffer(double seconds, bool looping);

  std::size_t Frames() const { return left_.size(); }
  bool Looping() const { return looping_; }
  double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }

  // Adds one frame; outside a non-looping buffer it is dropped.
  void Add(std::size_t frame, double left, double right);
  // Adds a mono value placed by equal-power panning: pan -1 is left, 0 centre, +1 right.
  void AddPanned(std::size_t frame, double value, double pan);
  // Mixes another buffer in from the given frame on, scaled by gain.
  void Mix(const StereoBuffer& other, std::size_t atFrame, double gain);

  float& Left(std::size_t frame) { return left_[frame]; }
  float& Right(std::size_t frame) { return right_[frame]; }
  float Left(std::size_t frame) const { return left_[frame]; }
  float Right(std::size_t frame) const { return right_[frame]; }

  void Scale(double gain);

 private:
  std::vector<float> left_;
  std::vector<float> right_;
  bool looping_;
};

// Calls step(frame, isFinalPass) over the buffer, twice around when it loops, so that whatever
// carries over from frame to frame (an echo, a filter) meets the loop point as it would in an
// endless loop: the first pass only warms it up.
template <typename Step>
void RunOver(StereoBuffer& buffer, Step step) {
  if (buffer.Looping()) {
    for (std::size_t i = 0; i < buffer.Frames(); ++i) step(i, false);
  }
  for (std::size_t i = 0; i < buffer.Frames(); ++i) step(i, true);
}

// Equal-power gains of a pan position: -1 is left, 0 centre, +1 right.
struct PanGains {
  explicit PanGains(double pan);
  double left;
  double right;
};

// Frame index of a time in seconds.
std::size_t FrameAt(double seconds);

// The raised-cosine gain of edges `edgeFrames` long: 0 at the first and the last frame, 1
// everywhere farther than that from both.
double EdgeGain(std::size_t frame, std::size_t frames, std::size_t edgeFrames);

// Raised-cosine fades over the first and the last `seconds` so that the file starts and ends
// on silence: a sound that is cut off or replayed never clicks.
void FadeEdges(StereoBuffer& buffer, double seconds);

// Removes the DC offset, a constant bias that wastes headroom and clicks when playback stops.
// The correction is shaped like the fades of `edgeSeconds`, so silent edges stay silent.
void RemoveDc(StereoBuffer& buffer, double edgeSeconds);

}  // namespace talvek::soundgen
