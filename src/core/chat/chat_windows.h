#pragma once
// The two chat tool windows: the chat history `Talk` and the quick phrases
// `huifu`, each placed over the lower part of the table when it opens.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::chat {

// Shows the chat history over the lower part of the table, in front; the
// chat button and Alt+C on the table both open it there.
void ShowChatHistory(app::Client& client);
// Shows the chat history, or hides it when it is shown.
void ToggleChatHistory(app::Client& client);
// Hides the chat history (the table was laid out again).
void HideChatHistory(app::Client& client);
// Hides the chat history and the quick phrases: the player drags the table
// or clicks into the hand.
void HideChatWindows(app::Client& client);
// Counts a key towards Alt then C, on the table or in the history alike;
// true when it completes the pair (the count then starts again). C counts
// only after Alt; any other key breaks the pair.
bool StepAltThenC(app::Client& client, int keyCode);

// The quick-phrase pictures: hides the chat history and shows the quick-phrase
// window with list 1 or 2; a second click on the same picture hides it, a
// click on the other picture switches the list.
void ToggleQuickPhrases(app::Client& client, int list);

// Input on the two windows (the closing strips, a double click on a phrase,
// Alt then C in the history). True when the event was theirs.
bool OnChatWindowMouse(app::Client& client, const ui::ControlRef& control,
                       const ui::MouseEvent& event);
bool OnChatWindowKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event);

}  // namespace vantry::chat
