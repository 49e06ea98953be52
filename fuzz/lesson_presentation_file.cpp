// The presentation file reader and the presentation rules over what it read:
// any bytes give at most 20 items, every bad line a message, and every mode
// starts, answers (drops, typing, jumps of the typing box, clicks on icons
// and on the picture) and ends without looping for ever or reaching past
// the item table.
#include "lessons/presentations/presentation_session.h"
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  TPresentation p = ParsePresentation(platform::SplitLines(bytes), "f.txt", problems);
  if (p.Count() > PresentationCapacity) std::abort();
  for (int k = 1; k <= p.Count(); ++k) p.Item(k).Text = "w" + std::to_string(k);
  TPresentationSession s;
  s.Load(p);
  const int n = s.Count();
  for (int mode = 1; mode <= 4; ++mode) {
    s.Start(mode);
    for (int k = 1; k <= n; ++k) {
      const TPresentationItem& item = s.Item(k);
      s.HitItem(item.Left, item.Top);
      s.HitItem(item.Left + item.Width, item.Top + item.Height);
      s.Drop(k, item.Left, item.Top, 40, 40);
      s.NextTypingItem(s.TypingItem());
      s.Type("w" + std::to_string(s.TypingItem()));
      // The typing box jumps to another item's icon, and a click lands on
      // the picture, inside the item and outside every item.
      s.JumpTo(n + 1 - k);
      s.JumpTo(k + n);
      s.ClickPicture(item.Left + item.Width / 2, item.Top + item.Height / 2);
      s.ClickPicture(-40000, -40000);
      s.EndPause();
    }
    if (mode == 4) {
      s.StartListening();
      for (int i = 0; i < 3 * n + 3; ++i) {
        // Every third word is answered by a click on its object (which an
        // earlier object over it may take: a wrong answer).
        const int k = s.ListeningItem();
        if (i % 3 == 2 && k > 0) s.ClickPicture(s.Item(k).Left, s.Item(k).Top);
        else s.ClickIcon(k);
        s.EndPause();
      }
      if (n > 0 && !s.Finished()) std::abort();
    }
    s.TakeFinalReport();
    s.Leave();
  }
  return 0;
}
