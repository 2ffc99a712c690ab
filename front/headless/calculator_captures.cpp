/*
 * Reads what the calculator leaves after a capture key: Ans from the report area, another report's
 * marker and text, or both display planes. ClearCaptureReports has to run before the key, because
 * these readers check only the area's head and separator and whether the marker is still all 0xFF.
 */
#include "front/headless/calculator_captures.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"

namespace {

constexpr std::uint8_t kAnswerHead[] = {0x40, 0x00, 0x43, 0x09};
constexpr std::uint32_t kNoMarker = 0xFFFFFFFFu;

}  // namespace

void ClearCaptureReports() {
  emu::HostMailbox.ReportArea.fill(0);
  emu::HostMailbox.ReportMarker.fill(0xFF);
}

std::optional<std::string> AnswerCapture() {
  constexpr std::size_t TextSize = emu::ReportNumberTextSize;
  const auto& area = emu::HostMailbox.ReportArea;
  // The area must start with the four head bytes and hold the byte 0x09 right after the first text
  // of TextSize bytes; otherwise there is no answer.
  if (!std::equal(std::begin(kAnswerHead), std::end(kAnswerHead), area.begin()) || area[4 + TextSize] != 0x09)
    return {};
  // strnlen stops at TextSize, so a text with no terminator is cut there.
  const auto text = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const char*>(area.data() + at);
    return std::string(p, strnlen(p, TextSize));
  };
  return text(4) + "\t" + text(5 + TextSize);
}

std::optional<EvaluationMachine::Report> OtherCapture() {
  const auto& marker = emu::HostMailbox.ReportMarker;
  // The four marker bytes are read big-endian. All 0xFF is the value that ClearCaptureReports
  // leaves.
  const std::uint32_t value = std::uint32_t{marker[0]} << 24 | std::uint32_t{marker[1]} << 16 |
                              std::uint32_t{marker[2]} << 8 | marker[3];
  if (value == kNoMarker) return {};
  const auto* text = reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data());
  return EvaluationMachine::Report{value, std::string(text, strnlen(text, emu::HostMailbox.ReportText.size()))};
}

std::vector<std::uint8_t> ScreenCapture() {
  static_assert(emu::LcdRows * emu::LcdVisibleRowBytes == EvaluationOwner::kPlaneBytes);
  constexpr std::size_t kVisible = emu::LcdVisibleRowBytes;
  std::vector<std::uint8_t> planes;
  planes.reserve(2 * EvaluationOwner::kPlaneBytes);
  std::lock_guard lock(emu::LcdPlanesMutex());
  // Only the first LcdVisibleRowBytes of each LcdRowBytes row are copied, plane by plane, and the
  // lock is held for the whole copy.
  for (const std::uint8_t* plane : {emu::LcdArea.data(), emu::HostMailbox.LcdPlane2.data()})
    for (std::size_t row = 0; row < emu::LcdRows; ++row)
      planes.insert(planes.end(), plane + row * emu::LcdRowBytes, plane + row * emu::LcdRowBytes + kVisible);
  return planes;
}
