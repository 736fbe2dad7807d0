using System.Collections;
using OxbelEngine;

// The sequence that follows the last target going down. For a second the launcher still fires (a shot fired then
// counts: one more shot, one bonus less); then, with its input off, the bonus of 3000 points for every shot left
// over is counted shot by shot over the queue, and the win is stored: the records of the level (best score,
// fewest shots, stars), the world's score and stars, the next level unlocked and the leaderboard reports, written
// to storage at once rather than only when the player quits. A notice shows when the stars now open another
// world; the review prompt and the result panel follow. A better result is judged by score or by shots: a higher
// score won with more shots stores that shot count and its (possibly fewer) stars. Runs once per attempt as a
// coroutine of the level controller, in game time.
public static class LevelCompletion
{
    public const int BonusPerShot = 3000;
    private const int kStarsForReview = 30;

    // What storing a win changed.
    public struct StoredWin
    {
        public bool newBest;
        public bool opensWorld;
        public bool asksForReview;
    }

    public static IEnumerator Run(LevelController controller)
    {
        yield return new WaitForSeconds(1);
        ShotLauncher.inputEnabled = false;
        Debug.Log("Level " + controller.levelName + " won: score " + ScoreKeeper.GetScore() + ", shots " +
                  ShotLauncher.GetNextShotIndex());
        yield return new WaitForSeconds(1);
        for (int i = 0; i < ShotLauncher.remainingShots; i++)
        {
            Vector3 position = ShotLauncher.GetQueueIconPosition(i);
            position.y += 1.15f + (i % 2 == 1 ? 0.5f : 0);
            if (controller.bonusEffect != null)
                Object.Instantiate(controller.bonusEffect, controller.transform.position, Quaternion.identity);
            ScoreKeeper.AddPoints(BonusPerShot, position, true);
            yield return new WaitForSeconds(0.6f);
        }
        StoredWin win = SaveProgress(controller, ShotLauncher.GetNextShotIndex());
        // A failed write is reported by the engine and leaves the file as it was.
        PlayerPrefs.Save();
        Debug.Log("Level " + controller.levelName + " stored: score " + ScoreKeeper.GetScore() + ", " +
                  (win.newBest ? "new best" : "no new best"));
        if (win.opensWorld)
            controller.ShowUnlockNotice();
        if (win.asksForReview)
            NativeUIHelperBinding.AskForReview(0, 23, GameLiterals.Texts.ReviewTitle, "",
                                               GameLiterals.Addresses.ReviewPrefix +
                                                   GameLiterals.Addresses.ApplicationId +
                                                   GameLiterals.Addresses.ReviewSuffix);
        yield return new WaitForSeconds(2);
        controller.ShowResult(win.newBest);
    }

    // Stores what the win changed and reports the world's and the total score when it was a new best (score or
    // shots).
    public static StoredWin SaveProgress(LevelController controller, int shots)
    {
        StoredWin win = new StoredWin();
        string world = LevelController.worldName, pack = LevelController.packSuffix;
        int level = controller.levelNumber;
        string unlockedKey = GameProgress.UnlockedKey(world, pack);
        string worldScoreKey = GameProgress.WorldScoreKey(world, pack);
        string worldStarsKey = GameProgress.WorldStarsKey(world, pack);
        string bestScoreKey = GameProgress.BestScoreKey(controller.levelName);
        string bestShotsKey = GameProgress.BestShotsKey(controller.levelName);
        string starsKey = GameProgress.StarsKey(level);

        // Read before this win changes the level's records: a damaged total is rebuilt from them (and stored so),
        // whether or not the win is a new best.
        int worldScore = SavedProgress.WorldScore(world, pack);
        int worldStars = SavedProgress.WorldStars(world, pack);

        // After a world's last level this is 0, which unlocks nothing.
        int next = (level + 1) % GameProgress.LevelsPerWorld;
        if (next > ProtectedPrefs.GetInt(unlockedKey))
            ProtectedPrefs.SetInt(unlockedKey, next);

        int oldBest = ScoreKeeper.LoadBest(bestScoreKey);
        win.newBest = ScoreKeeper.SaveIfBest(bestScoreKey);
        int bestShots = ProtectedPrefs.GetInt(bestShotsKey);
        int storedStars = SavedProgress.LevelStars(level);
        // A won level has stars. When they read as none (lost, or damaged and reported), this win stores them again;
        // the world's stars still count the ones the level's best shots earned.
        int oldStars = SavedProgress.CountedStars(level, storedStars, bestShots);
        if (shots < bestShots || bestShots == 0)
            win.newBest = true;
        if (!win.newBest)
        {
            if (oldStars != storedStars)
                ProtectedPrefs.SetInt(starsKey, oldStars);
            return win;
        }

        ProtectedPrefs.SetInt(bestShotsKey, shots);
        int stars = StarsFor(shots, level);
        ProtectedPrefs.SetInt(starsKey, stars);
        worldScore = worldScore - oldBest + ScoreKeeper.LoadBest(bestScoreKey);
        ProtectedPrefs.SetInt(worldScoreKey, worldScore);

        int before = SavedProgress.TotalStars(pack);
        ProtectedPrefs.SetInt(worldStarsKey, worldStars - oldStars + stars);
        int after = SavedProgress.TotalStars(pack);
        // However many worlds the win opens, one notice.
        for (int w = 1; w < GameProgress.WorldsPerPack && !win.opensWorld; w++)
        {
            int required = PlayerPrefs.GetInt(GameProgress.RequiredStarsKey(GameLiterals.Worlds[w], pack));
            win.opensWorld = before < required && required <= after;
        }

        GameCenterHelper.ReportScore(worldScore, PlayerPrefs.GetString(GameLiterals.Preferences.Leaderboard));
        controller.ReportTotalScore();
        win.asksForReview = after >= kStarsForReview;
        return win;
    }

    // Three stars at or under the level's three-star limit, two at or under its two-star limit, else one.
    public static int StarsFor(int shots, int level)
    {
        if (shots <= TextTableLoader.GetSecondValue(level))
            return 3;
        if (shots <= TextTableLoader.GetFirstValue(level))
            return 2;
        return 1;
    }
}
