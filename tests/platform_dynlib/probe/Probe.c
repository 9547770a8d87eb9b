/* Exported for the loader's tests: a counter that counts the calls since the library was loaded. */
static int calls;

__attribute__((visibility("default"))) int dynlibProbeCount(void)
{
    return ++calls;
}
