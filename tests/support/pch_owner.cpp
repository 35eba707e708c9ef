// Compiles the tests' precompiled headers with the tests' own flags; the program does nothing.
int main()
{
    return 0;
}
