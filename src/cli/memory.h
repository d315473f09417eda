#pragma once

namespace halvek::cli {

// Prepares the heap for one large batch; call first thing. Nothing changes when it fails.
void PripravPamet();

} // namespace halvek::cli
