#include <gtest/gtest.h>

#include "charactermodel/charrecords.h"

TEST(CharacterExceptions, AreRuntimeExceptions) {
    EXPECT_THROW(throw InvalidRaceException(), fw::RuntimeException);
    EXPECT_THROW(throw InvalidCharFormatException(), fw::RuntimeException);
    try {
        throw InvalidCharFormatException();
    } catch (const InvalidRaceException&) {
        FAIL() << "the two are told apart";
    } catch (const InvalidCharFormatException&) {
    }
}
