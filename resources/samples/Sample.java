package org.example.tintpad;

/**
 * Counts the words of a line.
 */
public final class Sample {
    private static final int LIMIT = 0x1F + 1.5e-3f;

    /* A block comment
       over two lines. */
    public static int count(String line) {
        int words = 0;
        boolean inWord = false;
        for (char c : line.toCharArray()) {
            if (Character.isLetter(c) && !inWord) {
                words++;          // a new word starts
            }
            inWord = Character.isLetter(c);
        }
        return words >= LIMIT ? LIMIT : words;
    }

    @Override
    public String toString() { return "Sample \"quoted\"" + '\''; }
}
