// The texts of the table and graph applications: their own numbers, the variables when a
// function uses one, then f(x) and g(x) as token hex across as many pages as they need.
#include <algorithm>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Records of this version are refused by BuildQrGraphText with -3.
constexpr uint8_t kVersionSmall = 3;
// Token bytes the first page takes, fewer when the variables field also needs room; each later
// page takes 170.
constexpr int kFirstPageBytes = 90;
constexpr int kFirstPageBytesWithVariables = 50;
constexpr int kLaterPageBytes = 170;
constexpr emu::RamU16 kGraphViewWords[] = {graph_show_fx, graph_show_gx, graph_fx_ineq, graph_gx_ineq};

// Which functions the text carries, whether the "+V-" field is needed, and their combined token
// length, used for the page count.
struct Functions {
  bool f_in, g_in, variables;
  int total;
};

// Continuation codes: more of f(x), g(x) starting on a new page, and more of g(x).
struct Codes {
  uint32_t f_more, g_starts, g_more;
};
constexpr Codes kTableCodes{QrTableFxMore, QrTableGxStarts, QrTableGxMore};
constexpr Codes kGraphCodes{QrGraphFxMore, QrGraphGxStarts, QrGraphGxMore};

uint16_t Fx() {
  return emu::TBL_FX_KEEP.Address();
}
uint16_t Gx() {
  return emu::TBL_GX_KEEP.Address();
}

// With `always`, both functions are included even when empty; otherwise each is included only when
// its string has tokens.
Functions Included(bool always) {
  Functions f{};
  const int n = QrTokenLength(Fx());
  const int m = QrTokenLength(Gx());
  f.f_in = always || n > 0;
  f.g_in = always || m > 0;
  f.variables = (f.f_in && QrHasVariableToken(Fx())) || (f.g_in && QrHasVariableToken(Gx()));
  f.total = (f.f_in ? n : 0) + (f.g_in ? m : 0);
  return f;
}

// f(x) and g(x) from where the code says, within `capacity` bytes; the code of the next page.
uint32_t WriteFunctions(QrTextRecord& record, int& position, int capacity, uint32_t code, const Functions& f,
                        const Codes& codes, bool first_page) {
  int used = 0;
  // In the g phase f(x) is already done. A fresh start of g(x) resets the resume position, so its
  // tag gets written.
  bool g_phase = code == codes.g_starts || code == codes.g_more;
  if (code == codes.g_starts) record.position = 0;
  if (!g_phase && f.f_in) {
    const int before = record.position;
    const int length = QrTokenLength(Fx());
    position = WriteQrTaggedHex(record, position, capacity, Fx(), 'E');
    // The bytes f(x) took from this page's capacity; while f(x) goes on, the page ends here.
    used = std::min(capacity, length - before);
    if (record.remaining > 0) return codes.f_more;
  }
  if (!f.g_in) return 0;
  // If f(x) exactly filled the page, g(x) starts on the next page. On the first page, an empty
  // g(x) is the exception: its tag alone is added, since a zero-length write still puts the tag.
  if (!g_phase && used == capacity) {
    // An empty g(x) keeps its tag beside the f(x) that filled the first page.
    if (!(first_page && QrTokenLength(Gx()) == 0)) return codes.g_starts;
  }
  position = WriteQrTaggedHex(record, position, capacity - used, Gx(), 'G');
  return record.remaining > 0 ? codes.g_more : 0;
}

int BuildFunctionsText(QrBuildState& state, QrTextRecord& record, bool graph) {
  const Codes& codes = graph ? kGraphCodes : kTableCodes;
  const QrPageBuilder self = graph ? BuildQrGraphText : BuildQrTableText;
  // The table includes both functions only when SETupTableGX is 0; the graph always includes both.
  const Functions f = Included(graph || SETupTableGX == 0);
  if (state.state == 0) {
    record.position = 0;
    record.remaining = 0;
    int position = WriteQrHeader(record);
    if (graph) {
      position = PutQrChars(record.text, position, "+W-");
      for (const emu::RamU16& word : kGraphViewWords) {
        // The text carries each word's low byte.
        const BcdNumber number = QrWholeNumber(static_cast<uint8_t>(word));
        position = WriteQrNineNumber(record.text, position, number.data());
      }
    } else {
      position = PutQrChars(record.text, position, "+P-");
      for (int i = 0; i < 3; ++i)
        position = WriteQrNineNumber(record.text, position, QrRam(TableStart.Address() + i * BcdBytes));
    }
    if (f.variables) position = WriteQrVariables(record.text, position);
    const int capacity = f.variables ? kFirstPageBytesWithVariables : kFirstPageBytes;
    state.state = WriteFunctions(record, position, capacity, 0, f, codes, true);
    // The page count comes from the total token bytes. Example: a total of 300 with capacity 90
    // gives (300 - 90 - 1) / 170 + 2 = 3 pages.
    const int count = f.total <= capacity ? 1 : (f.total - capacity - 1) / kLaterPageBytes + 2;
    return FinishFirstPage(self, state, record, position, count);
  }
  // Later pages accept only this text's three continuation codes.
  if (state.state != codes.f_more && state.state != codes.g_starts && state.state != codes.g_more)
    return RefuseContinuation(state);
  int position = 0;
  const uint32_t next = WriteFunctions(record, position, kLaterPageBytes, state.state, f, codes, false);
  return FinishNextPage(state, record, position, next);
}

}  // namespace

int BuildQrTableText(QrBuildState& state, QrTextRecord& record) {
  if (state.state == 0) {
    // Refuses with -1 unless the list screen shows a result and the functions the setting selects
    // are not empty.
    if (StateDisp != DispList || !InputKindIs(InputResultShown)) return -1;
    const bool f_empty = QrTokenLength(Fx()) == 0;
    const bool g_empty = QrTokenLength(Gx()) == 0;
    const uint8_t setting = SETupTableGX;
    if ((setting == 1 && f_empty) || (setting == 2 && g_empty) || (setting == 0 && f_empty && g_empty))
      return -1;
  }
  return BuildFunctionsText(state, record, false);
}

int BuildQrGraphText(QrBuildState& state, QrTextRecord& record) {
  if (state.state == 0) {
    if (record.version == kVersionSmall) return -3;
    if (StateInput == InputTyping) return -1;
  }
  return BuildFunctionsText(state, record, true);
}

}  // namespace fw
