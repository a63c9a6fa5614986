// Keeps the test support library non-empty while it has no shared fixtures of its own.
