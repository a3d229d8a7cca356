/*
 * Stores the message and exit status of a stopped run, and the reason a bank line was rejected,
 * handing each text back through what() without change.
 */
#include "ArretExecution.h"

#include <utility>

ArretExecution::ArretExecution(std::string message, int statut)
    : message_(std::move(message)), statut_(statut) {}

const char* ArretExecution::what() const noexcept { return message_.c_str(); }

const std::string& ArretExecution::message() const noexcept { return message_; }

int ArretExecution::statut() const noexcept { return statut_; }

LigneInvalide::LigneInvalide(std::string raison) : raison_(std::move(raison)) {}

const char* LigneInvalide::what() const noexcept { return raison_.c_str(); }
