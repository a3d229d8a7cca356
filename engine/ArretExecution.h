#pragma once
#include <exception>
#include <string>

// Thrown when a run of the engine cannot go on (a faulty command line, an
// unreadable bank, a malformed bound or pH column, an output that cannot be
// written) and also after the help text has been written.
//
// The engine never ends the process itself: the front end that started the run
// catches this, writes message() on the standard error stream exactly as it
// stands (it already holds its line ends, and may be empty when everything was
// written before), and ends the run with statut(): 1 for an error, 0 for help.
class ArretExecution : public std::exception {
public:
    explicit ArretExecution(std::string message, int statut = 1);

    const char* what() const noexcept override;
    const std::string& message() const noexcept;
    int statut() const noexcept;

private:
    std::string message_;
    int statut_;
};

// Thrown by the readers of bank lines (Reaction, Inhibiteur) for a line beyond
// the format's limits. The caller reports the line and skips it.
class LigneInvalide : public std::exception {
public:
    explicit LigneInvalide(std::string raison);
    const char* what() const noexcept override;

private:
    std::string raison_;
};
