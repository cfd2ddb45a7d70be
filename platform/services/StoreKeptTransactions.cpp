/*
 * Turns payment transactions into a JSON array on disk and back. Reading takes the parsed document
 * from readStoreJsonFile and passes its entries one by one through keptTransactionOf. When nothing
 * is skipped the list is returned and the file is left alone; otherwise the file is renamed and
 * the good entries go back through writeKeptTransactions. Both directions use the same state names
 * and the same limits, so a change to one side has to be matched on the other.
 */
#include "platform/services/StoreKeptTransactions.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/crypto/SecureRandom.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/StoreFields.h"
#include "platform/services/StoreJsonFile.h"

namespace svc {

namespace {

// These strings are the form on disk: after renaming one, entries written earlier no longer match
// in keptStateNamed and are skipped at the next read.
const char* keptStateName(PaymentTransactionState state) {
    switch (state) {
    case PaymentTransactionState::Purchasing: return "purchasing";
    case PaymentTransactionState::Purchased: return "purchased";
    case PaymentTransactionState::Failed: return "failed";
    case PaymentTransactionState::Restored: return "restored";
    case PaymentTransactionState::Deferred: return "deferred";
    }
    return "purchasing";
}

// Finds the state by comparing with what keptStateName writes, so the spelling is held in one
// place. A state missing from this list would be written but refused when read back.
std::optional<PaymentTransactionState> keptStateNamed(const std::string& name) {
    for (const auto state : {PaymentTransactionState::Purchasing, PaymentTransactionState::Purchased,
                             PaymentTransactionState::Failed, PaymentTransactionState::Restored,
                             PaymentTransactionState::Deferred}) {
        if (name == keptStateName(state)) return state;
    }
    return std::nullopt;
}

fnd::Json keptEntryOf(const PaymentTransaction& transaction) {
    fnd::Json entry = {{"transaction_id", transaction.transactionIdentifier},
                       {"product_id", transaction.payment.productIdentifier},
                       {"quantity", transaction.payment.quantity},
                       {"state", keptStateName(transaction.transactionState)}};
    // Optional members are left out when unset, and keptTransactionOf takes their absence as
    // unset.
    if (!transaction.payment.applicationUsername.empty())
        entry["application_username"] = transaction.payment.applicationUsername;
    if (transaction.purchaseDateMs) entry["purchase_date_ms"] = *transaction.purchaseDateMs;
    if (transaction.error) {
        entry["error"] = {{"domain", transaction.error->domain},
                          {"code", transaction.error->code},
                          {"description", transaction.error->localizedDescription}};
    }
    return entry;
}

std::optional<fnd::Error> keptErrorOf(const fnd::Json& error) {
    // The starting values stand for absent members: an error object without a code reads as
    // kStoreErrorUnknown in the store's domain. A member of the wrong type refuses the whole
    // error.
    fnd::Error read{kStoreErrorDomain, kStoreErrorUnknown, "", nullptr};
    if (!error.is_object() || !readStoreField(error, "domain", read.domain) ||
        !readStoreField(error, "code", read.code) || !readStoreField(error, "description", read.localizedDescription))
        return std::nullopt;
    return read;
}

// One entry, every field of its type; none when any is not.
std::optional<PaymentTransaction> keptTransactionOf(const fnd::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    PaymentTransaction transaction;
    std::string state;
    long long purchaseDate = 0;
    // An absent field also passes here, since readStoreField answers true for it, so the required
    // ones are checked again below. A missing state, for instance, leaves the string empty, which
    // names no state, and the entry is refused.
    const bool typed = readStoreField(entry, "transaction_id", transaction.transactionIdentifier) &&
                       readStoreField(entry, "product_id", transaction.payment.productIdentifier) &&
                       readStoreField(entry, "quantity", transaction.payment.quantity) &&
                       readStoreField(entry, "application_username", transaction.payment.applicationUsername) &&
                       readStoreField(entry, "state", state) && readStoreField(entry, "purchase_date_ms", purchaseDate);
    const auto stateRead = keptStateNamed(state);
    if (!typed || !stateRead || transaction.transactionIdentifier.empty() ||
        transaction.payment.productIdentifier.empty() || transaction.payment.quantity < 1)
        return std::nullopt;
    transaction.transactionState = *stateRead;
    // The date is set only when the member is there, which keeps a stored 0 apart from no date.
    if (entry.contains("purchase_date_ms")) transaction.purchaseDateMs = purchaseDate;
    if (const auto error = entry.find("error"); error != entry.end()) {
        transaction.error = keptErrorOf(*error);
        // A malformed error refuses the entry instead of returning the transaction without its
        // error.
        if (!transaction.error) return std::nullopt;
    }
    return transaction;
}

// Moves a damaged file aside, under a name no earlier one has.
void moveDamagedAside(const std::filesystem::path& path) {
    const std::filesystem::path aside = path.string() + ".unreadable-" + fnd::hexString(fnd::secureRandomBytes(6));
    std::error_code error;
    // The error_code form reports a failed rename without throwing, so reading goes on and still
    // returns the entries it has.
    std::filesystem::rename(path, aside, error);
    if (error) fnd::log("the store's damaged transactions file could not be moved aside: " + error.message());
}

}  // namespace

// An empty list means there is nothing to restore, while no value means the content is unknown for
// now; callers must keep the two apart.
std::optional<std::vector<PaymentTransaction>> readKeptTransactions(const std::filesystem::path& path) {
    const StoreJsonFile file = readStoreJsonFile(path, kMaxKeptTransactionBytes);
    if (file.state == StoreJsonFileState::Missing) return std::vector<PaymentTransaction>{};
    if (file.state == StoreJsonFileState::Unavailable) {
        // Paid transactions may be in it: a later run reads it.
        fnd::log("the store's unfinished transactions cannot be read now: the file is left in place");
        return std::nullopt;
    }
    // Valid JSON that is not an array, such as an object, is handled like a damaged file.
    const bool listed = file.state == StoreJsonFileState::Read && file.json.is_array();
    std::vector<PaymentTransaction> transactions;
    std::size_t skipped = 0;
    if (listed) {
        for (const auto& entry : file.json) {
            const auto transaction = keptTransactionOf(entry);
            // The limit counts accepted entries, not positions in the array: of 1003 readable
            // entries the first 1000 are kept and skipped ends at 3.
            if (transaction && transactions.size() < kMaxKeptTransactions) {
                transactions.push_back(*transaction);
            } else {
                ++skipped;
            }
        }
    }
    if (listed && skipped == 0) return transactions;
    if (listed) {
        fnd::log("the store's unfinished transactions: " + std::to_string(skipped) +
                 " entries could not be read or passed the limit and are skipped");
    } else {
        fnd::log("the store's unfinished transactions could not be read");
    }
    // The move comes before the write because both use the same path: writing first would replace
    // the entries that could not be read. With no readable entry nothing is written back.
    moveDamagedAside(path);
    // What could be read stays kept in a file the next start reads whole.
    if (!transactions.empty() && !writeKeptTransactions(path, transactions))
        fnd::log("the store's readable unfinished transactions could not be written back");
    return transactions;
}

// The result tells only whether the file was written; it is true as well when the limit left some
// transactions out.
bool writeKeptTransactions(const std::filesystem::path& path, const std::vector<PaymentTransaction>& transactions) {
    std::string text = "[";
    std::size_t written = 0;
    for (const auto& transaction : transactions) {
        // The size test is exact for every entry after the first: with 1,048,000 bytes of text, an
        // entry of 574 bytes gives 1,048,576 with comma and bracket, which is the limit and is
        // still accepted by the reader. Stopping at the first entry that does not fit, without
        // trying smaller later ones, keeps an unbroken run of the oldest.
        const std::string entry = keptEntryOf(transaction).dump();
        // Room for the separator and the closing bracket.
        if (written == kMaxKeptTransactions || text.size() + entry.size() + 2 > kMaxKeptTransactionBytes) break;
        text += (written ? "," : "") + entry;
        ++written;
    }
    text += "]";
    if (written < transactions.size()) {
        fnd::log("the store keeps " + std::to_string(written) + " of " + std::to_string(transactions.size()) +
                 " unfinished transactions: the rest pass the limit");
    }
    // The folder is created first, and a failure there skips the write and answers false.
    return fnd::FileSystem::createDirectory(path.parent_path()) && fnd::AtomicFile::write(path, text);
}

}  // namespace svc
