#pragma once

namespace fnd {

// Loads OpenSSL's "default" and "legacy" providers once for the process (DES lives in the
// legacy one). Thread-safe; later calls return at once. False when the legacy provider is missing.
bool ensureCryptoProviders();

}  // namespace fnd
