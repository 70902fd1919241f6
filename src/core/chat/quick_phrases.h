#pragma once
// The quick-phrase window `huifu`: the player's own phrases from chat.txt
// and the fifteen voiced phrases, each sent at once by a double click.

#include <array>
#include <string>
#include <string_view>

#include "app/client.h"

namespace vantry::chat {

// Fills both lists; the phrase file is read only the first time.
void LoadQuickPhrases(app::Client& client);

// Sends row `row` (0-based) of list 1 or 2 as a chat message.
void SendQuickPhrase(app::Client& client, int list, int row);

// The clip a received quick phrase plays. The sender numbers the clip of
// phrases 1 and 2 as phrase x variant (1..3), which names another phrase's
// clip (phrase 1, variant 2 is clip 2); when the text ends with a voiced
// phrase whose numbering gives `number`, that phrase's own clip plays.
int QuickPhraseClip(std::string_view text, int number);

}  // namespace vantry::chat
