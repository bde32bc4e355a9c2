#include <cstdio>

// Stands in for the application until its window exists.
int main()
{
    std::printf("Labmatch %s\n", LABMATCH_VERSION);
    return 0;
}
