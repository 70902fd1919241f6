/*
 * Turns each frame the server sends into the frames a client would answer with, and notes anything
 * a client could not follow in errors_. Receive is the one entry point. It counts the frame, keeps
 * the link token from it, then acts on the frame's type. The deal cases share hand_, onTable_,
 * inDeal_ and settlements_, so a deal is expected to open with a deal start and close after four
 * settlement records. Ready is sent only through ReadyIfDue, and Login and Reconnect build the
 * frames that open or resume a session.
 */
#include "protocol_player.h"

#include <algorithm>

namespace vantry::server::testing {

namespace {

// The message of a frame, or an error noted for a frame the reader refuses.
template <typename Message>
bool Decoded(const std::optional<Message>& m, std::vector<std::string>& errors, const char* what) {
    // An empty optional means the reader refused the frame; the note names its kind, e.g. "a
    // malformed join", and the caller skips the case.
    if (!m)
        errors.push_back(std::string("a malformed ") + what);
    return m.has_value();
}

}  // namespace

GameFrame ProtocolPlayer::Login(const std::string& key) const {
    return BuildLoginRequest({account_, key});
}

GameFrame ProtocolPlayer::Reconnect() const {
    // Resumes with the last link token and deal key that Receive recorded, so it is meaningful
    // only after frames have arrived.
    return BuildReconnectRequest({account_, "practice", linkToken_, dealKey_});
}

std::uint16_t ProtocolPlayer::ChooseDeclaration(std::uint16_t options) {
    // With bold off the choice is always to say nothing. Otherwise each set bit of options, lowest
    // first, is a candidate and one is picked at random: options 0b0101 gives {1, 4} and Below(2)
    // picks one. The bit != 0 test ends the loop when the shift past bit 15 wraps to zero.
    if (!bold)
        return code::kSayNothing;
    std::vector<std::uint16_t> codes;
    for (std::uint16_t bit = 1; bit != 0 && bit <= options;
         bit = static_cast<std::uint16_t>(bit << 1))
        if (options & bit)
            codes.push_back(bit);
    return codes[rng_.Below(static_cast<std::uint32_t>(codes.size()))];
}

void ProtocolPlayer::ReadyIfDue(std::vector<GameFrame>& out) {
    // Sends nothing unless the table asked, no deal runs and at least readyAt seats are known.
    // Clearing readyWanted_ first means one request yields one ready, though both joins and table
    // status call this.
    if (!readyWanted_ || inDeal_ || accounts_.size() < readyAt)
        return;
    readyWanted_ = false;
    out.push_back(BuildTableRequest({seat_, true}));
}

std::vector<GameFrame> ProtocolPlayer::Receive(const GameFrame& f) {
    ++framesReceived_;
    std::vector<GameFrame> out;
    // Every frame except a reconnect result refreshes the token that Reconnect sends back.
    if (!f.Is(MessageType::ReconnectResult))
        linkToken_ = LinkToken(f);
    switch (static_cast<MessageType>(f.Type())) {
        case MessageType::Login: {
            const auto r = ReadLoginResult(f);
            loggedIn_ = r && r->outcome == LoginOutcome::Accepted;
            refused_ = !loggedIn_;
            break;
        }
        case MessageType::PlayerJoin: {
            const auto j = ReadPlayerJoin(f);
            if (!Decoded(j, errors_, "join"))
                break;
            // The first join fixes this player's seat bit; every later join must name the same
            // receiving seat.
            if (seat_ == 0)
                seat_ = j->receiverSeat;
            if (j->receiverSeat != seat_)
                Error("a join names another receiving seat");
            // Keyed by seat bit, so a repeated join for a seat overwrites it; the map's size is
            // what readyAt is compared with.
            accounts_[j->seat] = j->player.account;
            ReadyIfDue(out);
            break;
        }
        case MessageType::TableStatus: {
            // A table status is taken as a ready request only outside a deal and for an active
            // player.
            if (ReadTableStatus(f) && !inDeal_ && active) {
                readyWanted_ = true;
                ReadyIfDue(out);
            }
            // Out of coins or told the table is closed, a player leaves.
            const auto broke = ReadOutOfCoins(f);
            // seats is a set of seat bits, so the & tests whether this player's bit is among them.
            if (broke && (broke->seats & seat_)) {
                closed_ = true;
                out.push_back(Leave());
            }
            break;
        }
        case MessageType::DealStart: {
            const auto d = ReadDealStart(f);
            if (!d) {
                Error("a deal start with an unknown byte 11");
                break;
            }
            // A shown hand is only counted; it leaves the running deal untouched.
            if (d->shownHand) {
                ++handsShown_;
                break;
            }
            // After an accepted reconnection the deal start may be repeated once without an error;
            // clearing the flag makes a further repeat an error again.
            if (inDeal_ && !reconnected_)
                Error("a deal start during a deal");
            reconnected_ = false;
            readyWanted_ = false;
            if (d->seat != seat_)
                Error("the hand of another seat");
            // Everything per deal starts afresh here: sorted hand, empty table, no settlement
            // records.
            inDeal_ = true;
            dealKey_ = d->dealKey;
            hand_ = d->cards;
            SortHand(hand_);
            onTable_ = {};
            settlements_ = 0;
            collecting_.clear();
            // About one deal in four, Below(4) == 0, a chatty player adds a line.
            if (chatty && rng_.Below(4) == 0)
                out.push_back(BuildChat({seat_, true, 0, 'a', 2, account_ + "说道： 来张舒服的!"}));
            break;
        }
        case MessageType::Options: {
            const auto t = ReadDeclarationTurn(f);
            if (!Decoded(t, errors_, "declaration turn"))
                break;
            if (t->seat != seat_)
                Error("an offer to another seat");
            // The mismatch is noted above, but an offer to another seat or to an inactive player
            // gets no answer.
            if (t->seat != seat_ || !active)
                break;
            offers_.push_back(t->optionSet);
            const std::uint16_t choice = ChooseDeclaration(t->optionSet);
            out.push_back(BuildDeclaration({seat_, choice, 0, {}}));
            // 宣, 摊 and 摊报 are followed at once by the give-up choice, as the client does.
            if (choice == code::kDeclare || choice == code::kSpread ||
                choice == code::kSpreadReport) {
                // An empty give-up is sent as saying nothing instead.
                const std::vector<Card> giveUp = ChooseBotGiveUp(hand_);
                if (giveUp.empty())
                    out.push_back(BuildDeclaration({seat_, code::kSayNothing, 0, {}}));
                else
                    out.push_back(BuildDeclaration(
                        {seat_, code::kGiveUp,
                         static_cast<std::uint8_t>(ClassifyGiveUp(hand_, giveUp)), giveUp}));
            }
            break;
        }
        case MessageType::Declaration: {
            const auto d = ReadDeclaration(f);
            if (!Decoded(d, errors_, "declaration"))
                break;
            declarations_.push_back(d->code);
            if (d->code == code::kGiveUp) {
                if (d->cards.empty())
                    Error("a give-up without cards");
                // Removing the given-up cards keeps hand_ equal to what later plays may draw on.
                if (d->seat == seat_)
                    RemoveCards(hand_, d->cards);
            }
            break;
        }
        case MessageType::Play: {
            const auto read = ReadPlayBroadcast(f);
            if (!Decoded(read, errors_, "play"))
                break;
            const PlayBroadcast& p = *read;
            if (!inDeal_) {
                Error("a play outside a deal");
                break;
            }
            if (!p.cards.empty()) {
                if (p.size != ClassifyPlay(p.cards))
                    Error("a play whose size does not match its cards");
                if (p.seat == seat_) {
                    std::vector<std::uint8_t> ids;
                    for (const Card& c : p.cards)
                        ids.push_back(c.id);
                    std::vector<Card> mine;
                    // TakeByIds only checks that the ids are held; RemoveCards then drops the
                    // cards either way.
                    if (!TakeByIds(hand_, ids, mine))
                        Error("the server played cards this player does not hold");
                    RemoveCards(hand_, p.cards);
                }
                // A play with cards sets what must be beaten, by its size and its first card's
                // rank; a pass leaves it.
                onTable_ = {p.size, p.cards.front().rank};
            }
            // Cleared after recording the play, so a new trick makes the next turn a lead.
            if (p.subCode == play_sub::kNewTrick || p.subCode == play_sub::kNewTrickToo ||
                p.subCode == play_sub::kNewTrickNoButtons)
                onTable_ = {};
            // An empty choice from ChooseBotPlay is answered as a pass; leading with nothing is
            // noted as an error.
            if (p.next == seat_ && p.subCode < play_sub::kNewTrickNoButtons && active) {
                const std::vector<Card> play = ChooseBotPlay(hand_, onTable_);
                if (play.empty() && onTable_.size == 0)
                    Error("told to lead with an empty hand");
                LocalPlay answer;
                answer.seat = seat_;
                answer.subCode = play.empty() ? local_play::kPass : local_play::kPlay;
                answer.size = static_cast<std::uint8_t>(ClassifyPlay(play));
                for (const Card& c : play)
                    answer.ids.push_back(c.id);
                out.push_back(BuildLocalPlay(answer));
            }
            break;
        }
        case MessageType::Settlement: {
            const auto record = ReadSettlement(f);
            if (!Decoded(record, errors_, "settlement"))
                break;
            collecting_.push_back(*record);
            // The fourth record ends the deal; this player's own record must list as many
            // remaining cards as hand_ still holds.
            if (++settlements_ == 4) {
                settlement_ = collecting_;
                inDeal_ = false;
                ++dealsFinished_;
                if (!hand_.empty()) {
                    const auto& own = std::find_if(settlement_.begin(), settlement_.end(),
                                                   [&](auto& s) { return s.seat == seat_; });
                    if (own == settlement_.end() || own->remaining.size() != hand_.size())
                        Error("the settlement does not list this player's cards");
                }
            } else if (settlements_ > 4) {
                Error("more than four settlement records");
            }
            break;
        }
        case MessageType::TableClosed:
            closed_ = true;
            out.push_back(Leave());
            break;
        case MessageType::ReconnectResult:
            // A result that cannot be read is judged by a default-constructed ReconnectResult.
            if (!ReadReconnectResult(f).value_or(ReconnectResult{}).accepted)
                refused_ = true;
            else
                reconnected_ = true;  // what follows may start the deal over
            break;
        case MessageType::Chat:
            if (const auto chat = ReadChat(f))
                chats_.push_back(*chat);
            break;
        case MessageType::PlayerLeave:
            if (const auto leave = ReadPlayerLeave(f))
                std::erase_if(accounts_, [&](const auto& a) { return a.second == leave->account; });
            break;
        case MessageType::PlayerReady:
            break;
        default:
            // Any other frame type is noted with its number.
            Error("a frame of type " + std::to_string(f.Type()));
            break;
    }
    return out;
}

}  // namespace vantry::server::testing
