#pragma once
// The frame as the transport knows it: the names under net:: are those of the
// wire codec's frame type (wire/frame.h), which sits below the transport.

#include "wire/frame.h"

namespace vantry::net {

using wire::FrameFrom;
using wire::GameFrame;
using wire::kFrameSize;
using wire::kPluginLength260;
using wire::kPluginLength272;
using wire::MakeFrame;
using wire::MessageType;
using wire::TextBytes;
namespace offset = wire::offset;

}  // namespace vantry::net
