// The processor's vector state between foreign code. Code that returns with
// the upper halves of the AVX registers in use (Qt's string hash does, on
// processors with VAES) makes every later SSE instruction pay a state
// transition on some processors, in the synthesizer library and in the
// encoders alike, until something executes vzeroupper.
#pragma once

// Executes vzeroupper on a processor with AVX; nothing on others.
void ClearUpperVectorState();
