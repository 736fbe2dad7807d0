#pragma once

// Hands every internal call of the managed engine API to the runtime, in table order. Called once by runtime
// start-up, after the root domain exists and before any assembly is loaded.
void RegisterAllInternalCalls();
