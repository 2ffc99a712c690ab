#include "firmware/system/input/template_linearizing.h"

#include <algorithm>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"

namespace fw {
namespace {

// The output being written: bounded by its buffer, one byte kept for the terminator, and
// a piece goes in whole or not at all.
class LinearOutput {
 public:
  explicit LinearOutput(std::span<uint8_t> buffer) : buffer_(buffer) {}

  bool HasRoom(std::size_t bytes) const { return size_ + bytes < buffer_.size(); }

  // Writes one token, whole or not at all.
  bool Put(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    if (!HasRoom(bytes.size())) return false;
    last_ = size_;
    hasLast_ = true;
    for (uint8_t byte : bytes) buffer_[size_++] = byte;
    return true;
  }
  bool Put(std::initializer_list<uint8_t> bytes) {
    return Put(std::span<const uint8_t>(bytes.begin(), bytes.size()));
  }

  // A part opener after a template token other than the fraction is already in the
  // token's linear text ("√(", "^(" ...).
  bool LastIsBracketedTemplate() const {
    return hasLast_ && TemplateTokenIndex(buffer_[last_]) != NoTemplate && buffer_[last_] != TokenFraction;
  }
  std::size_t Size() const { return size_; }
  void Terminate() {
    if (!buffer_.empty()) buffer_[size_] = 0;
  }

 private:
  std::span<uint8_t> buffer_;
  std::size_t size_ = 0;
  std::size_t last_ = 0;  // start of the last token written
  bool hasLast_ = false;
};

// Writes the linear form of the token at `at`; false when the output has no room for it.
bool PutLinear(LinearOutput& output, const TokenLine& input, std::size_t at) {
  const uint8_t byte = input[at];
  if (IsTemplateForm(input, at)) {
    const uint8_t shape = TemplateShapeOf(input, at);
    if (shape == 2 || shape == 4) return true;  // the parts' brackets and joiners carry it
    return output.Put({byte});
  }
  switch (PartJoinClass(input, at)) {
    case ClassPartOpen:
      return output.LastIsBracketedTemplate() || output.Put({TokenOpenBracket});
    case ClassTemplateOpen:
      return output.Put({TokenOpenBracket});
    case ClassPartClose: {
      const std::optional<PartOwner> owner = FindTemplatePartOwner(input, at);
      if (owner && input[owner->at] == TokenRecurringMark) return true;
      return output.Put({TokenCloseBracket});
    }
    case ClassPartJoin: {
      // A malformed join writes no joiner; CheckBracketNesting refuses the line there.
      const uint8_t joiner = TemplateJoinerToken(input, at);
      if (joiner == 0) return output.Put({TokenCloseBracket});
      return output.HasRoom(2) && output.Put({TokenCloseBracket}) && output.Put({joiner});
    }
    case ClassPartSeparator:
      return output.Put({TokenComma});
    case ClassTemplateClose:
      return output.Put({TokenCloseBracket});
    default:
      return output.Put(input.From(at).first(input.TokenLength(at)));
  }
}

// Where the cursor goes when the whole line was copied: the terminator, kept off an
// unfinished template opening.
std::size_t EndPosition(const TokenLine& input, std::size_t end) {
  const std::optional<std::size_t> before = input.Previous(end);
  if (!before) return end;
  if (input[*before] == TemplateOpen) return *before;
  if (input[*before] == MixedFractionMark) return input.Previous(*before).value_or(*before);
  return end;
}

}  // namespace

uint8_t LinearizeTemplates(std::span<uint8_t> output, const TokenLine& input, std::size_t stop,
                           LinearizeScope scope) {
  LinearOutput linear(output);
  const uint16_t outputAddress = emu::EmuAddressOf(output.data());
  bool followStatement = scope == LinearizeScope::WholeLine && (StateInput & InputStatementsBit) != 0 &&
                         outputAddress != 0 && input.AddressOf(0) != 0;
  std::optional<std::size_t> stoppedAt;
  std::size_t pos = 0;
  while (input[pos] != 0) {
    if (followStatement && outputAddress + linear.Size() == pExecuteExp) {
      pExecuteDisp = input.AddressOf(pos);
      followStatement = false;
    }
    if (!PutLinear(linear, input, pos)) break;
    std::size_t next = input.Next(pos);
    if (input[pos] == TokenMixedFraction && input[next] == MixedFractionMark) ++next;
    if (scope == LinearizeScope::UpToOffset && linear.Size() >= stop + 1) {
      stoppedAt = pos;
      break;
    }
    pos = next;
  }
  linear.Terminate();
  const std::size_t reached = stoppedAt ? *stoppedAt : input[pos] == 0 ? EndPosition(input, pos) : pos;
  const auto low = static_cast<uint8_t>(std::min<std::size_t>(reached, 0xFF));
  if (scope != LinearizeScope::CopyOnly) bCursolPos = low;
  return low;
}

}  // namespace fw
