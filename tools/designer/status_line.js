// The page's elements by id, and the one line that tells the author what happened.
export const $ = (id) => document.getElementById(id);

export function say(text, problem = false) {
  $('message').textContent = text;
  $('message').className = problem ? 'problem' : '';
}
