/* The body of the DLLs that link one of the program's libraries whole: nothing of its own. */
int tickabee_closed_library;
