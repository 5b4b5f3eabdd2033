#pragma once
// A refusal on the way of a confirmation: its message was shown and the
// error flags set; the step that raised it ends the weighing. The pallet
// weighings record each box through the same steps and catch it too.
namespace kavro::sessao {

struct RecusaConfirmacao {};

}  // namespace kavro::sessao
