// The guard on POSIX systems: the limit on the wait for the window is the
// process's interval timer, whose SIGALRM ends the process from the handler
// (nothing else could run while the show's thread is stuck inside the window
// system); the stop signals set a flag that the show's pump reads, with the
// same timer as the back-stop. Handlers only write(2), _exit(2), raise and
// set plain flags.
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "display/process_guard.h"

namespace {

// The wait's message as a whole line. A new one is written into the buffer
// the handler does not read, then switched to.
char messages[2][512];
volatile sig_atomic_t message_length[2] = {0, 0};
volatile sig_atomic_t current_message = 0;

volatile sig_atomic_t close_signal = 0;  // the signal that asked for a close
bool taking_signals = false;

constexpr char stuck_line[] = "The show did not close within a second of the stop signal.\n";

void write_line(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

// Dies of the signal, as with no handler; from inside its own handler the
// signal is blocked until it is let through here.
void die_of(int signal_number) {
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + signal_number);  // only if the signal could not end it
}

void on_alarm(int) {
  if (close_signal != 0) {
    write_line(stuck_line, sizeof stuck_line - 1);
    die_of(close_signal);
  }
  const int i = current_message;
  write_line(messages[i], static_cast<size_t>(message_length[i]));
  _exit(1);
}

void on_stop_signal(int signal_number) {
  if (close_signal != 0) die_of(signal_number);  // a second one: no more waiting
  close_signal = signal_number;
  alarm(1);
}

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

void set_timer(int seconds) {
  struct itimerval timer {};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

void guard_wait_message(const char* message) {
  const int next = 1 - current_message;
  const size_t length = strnlen(message, sizeof messages[next] - 1);
  std::memcpy(messages[next], message, length);
  messages[next][length] = '\n';
  message_length[next] = static_cast<sig_atomic_t>(length + 1);
  current_message = next;
}

void guard_wait_begin() {
  // A window system's connection that died must come back from the write as
  // an error, which the lost-display policy reports, not end the process
  // with SIGPIPE: the X library writes to its socket without MSG_NOSIGNAL.
  set_handler(SIGPIPE, SIG_IGN);
  set_handler(SIGALRM, on_alarm);
  set_timer(window_wait_seconds);
}

void guard_wait_end() { set_timer(0); }

void guard_take_signals() {
  if (taking_signals) return;
  taking_signals = true;
  set_handler(SIGALRM, on_alarm);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) set_handler(signal_number, on_stop_signal);
}

bool guard_close_requested() {
  if (close_signal == 0) return false;
  set_timer(0);  // taken: the close that follows has its own limits
  return true;
}
